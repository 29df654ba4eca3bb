#include "menu/ConsentReport.h"

#include "app/Settings.h"
#include "engine/platform/Platform.h"

void reportConsent(bool agreed) {
    eng::HostBridge* bridge = eng::HostBridge::get();
    if (!bridge) return;
    void* activity = nullptr;
    if (!bridge->callStaticObjectMethod(Settings::get().hostActivity, "rtnActivity", "()Ljava/lang/Object;",
                                        &activity) ||
        !activity)
        return;
    bridge->callVoidMethodBool(activity, "isUserAgreeYszc", "(Z)V", agreed);
}
