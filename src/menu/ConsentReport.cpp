/*
 * Passes a consent decision to the outbox and then, where a host bridge exists, on to the host
 * activity.
 */
#include "menu/ConsentReport.h"

#include "common/Settings.h"
#include "engine/platform/Platform.h"
#include "personal/Outbox.h"

// The signatures are JNI descriptors: the first method takes nothing and returns an object, the
// second takes a boolean and returns nothing.
eng::HostMethods consentHost() {
    return {.activity = "rtnActivity",
            .activitySignature = "()Ljava/lang/Object;",
            .report = "isUserAgreeYszc",
            .reportSignature = "(Z)V"};
}

void reportConsent(bool agreed) {
    // Waiting form posts follow the same decision, whether or not a host hears of it.
    Outbox::get().consentDecided(agreed);
    eng::HostBridge* bridge = eng::HostBridge::get();
    if (!bridge) return;
    const eng::HostMethods host = consentHost();
    void* activity = nullptr;
    // The activity is fetched anew for this call, so no pointer to it is kept.
    if (!bridge->callStaticObjectMethod(Settings::get().hostActivity, host.activity, host.activitySignature,
                                        &activity) ||
        !activity)
        return;
    bridge->callVoidMethodBool(activity, host.report, host.reportSignature, agreed);
}

void consentAskedAgain() { Outbox::get().consentAsked(); }
