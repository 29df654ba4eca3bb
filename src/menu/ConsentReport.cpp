#include "menu/ConsentReport.h"

#include "app/Settings.h"
#include "engine/platform/Platform.h"
#include "personal/Outbox.h"

void reportConsent(bool agreed) {
    // Waiting form posts follow the same decision, whether or not a host hears of it.
    Outbox::get().consentDecided(agreed);
    eng::HostBridge* bridge = eng::HostBridge::get();
    if (!bridge) return;
    void* activity = nullptr;
    if (!bridge->callStaticObjectMethod(Settings::get().hostActivity, "rtnActivity", "()Ljava/lang/Object;",
                                        &activity) ||
        !activity)
        return;
    bridge->callVoidMethodBool(activity, "isUserAgreeYszc", "(Z)V", agreed);
}

void consentAskedAgain() { Outbox::get().consentAsked(); }
