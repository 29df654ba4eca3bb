// Consent that was never given: a start that ends at a consent dialog without a decision
// asks again at the next start, and the dialogs never stack on each other.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"

namespace {
constexpr float kFirstDecline[] = {37, 11}, kFirstAgree[] = {63, 11};
constexpr float kSecondBase[] = {50, 19}, kSecondAgree[] = {67, 19};

class UndecidedConsent : public AppFixture {
protected:
    void tap(const float (&p)[2]) { driver().tap(p[0], p[1]); }
    MenuSence* menu() { return layer<MenuSence>(); }
    bool adultButtonsShown() {
        return menu()->getPersonalButton()->isVisible() && menu()->getComplaintButton()->isVisible();
    }
    int reportCount() { return int(eventsWith(driver().takeLog(), "bridge", "isUserAgreeYszc").size()); }
};

}  // namespace

// Back at either dialog, or the app killed there, decides nothing: every later start asks
// again, nothing was reported, basic mode was not entered.
TEST_F(UndecidedConsent, AStartEndedAtAConsentDialogAsksAgainNextStart) {
    struct Case {
        const char* name;
        bool atSecond;  // declined first, so the second dialog is up
        bool back;      // Back ends the app; otherwise the app dies there
    } cases[] = {
        {"Back at the first dialog", false, true},
        {"killed at the first dialog", false, false},
        {"Back at the second dialog", true, true},
        {"killed at the second dialog", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp(false);
        setInt("appUseTime_new", 0);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        ASSERT_TRUE(menu()->isFirstStartShown());
        driver().takeLog();
        if (c.atSecond) {
            tap(kFirstDecline);
            ASSERT_TRUE(menu()->isSecondStartShown());
        }
        if (c.back) {
            driver().back();
            driver().advance(0.1);
            EXPECT_TRUE(driver().appEnded());
        }
        EXPECT_EQ(reportCount(), 0);
        for (int start = 0; start < 2; ++start) {
            restartApp();
            EXPECT_TRUE(menu()->isFirstStartShown()) << "start " << start;
            EXPECT_FALSE(menu()->isBaseModeConfirmShown());
            EXPECT_EQ(driver().store()["appUseTime_new"], "0");
            EXPECT_EQ(driver().store().count("isBaseMode"), 0u);
        }
    }
}

// Agreeing on either dialog, or choosing basic mode, is a decision: the count leaves 0 and
// the next start does not ask.
TEST_F(UndecidedConsent, ADecisionEndsTheAsking) {
    struct Case {
        const char* name;
        bool viaSecond;
        bool basic;
    } cases[] = {
        {"agreed at once", false, false},
        {"agreed after declining", true, false},
        {"basic mode", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp(false);
        setInt("appUseTime_new", 0);
        setBool("isBaseMode", false);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        if (c.viaSecond) tap(kFirstDecline);
        tap(c.viaSecond ? (c.basic ? kSecondBase : kSecondAgree) : kFirstAgree);
        EXPECT_EQ(driver().store()["appUseTime_new"], "1");
        restartApp();
        EXPECT_FALSE(menu()->isFirstStartShown());
        EXPECT_EQ(menu()->isBaseModeConfirmShown(), c.basic);
        EXPECT_EQ(adultButtonsShown(), !c.basic);
    }
}

// A store that holds basic mode but asks for consent shows the first-start dialog alone; the
// notice neither stacks under it nor stays after agreeing or after choosing basic mode.
TEST_F(UndecidedConsent, TheBasicModeNoticeWaitsWhileAConsentDialogShows) {
    for (bool agree : {true, false}) {
        SCOPED_TRACE(agree ? "agree" : "basic mode again");
        restartApp(false);
        setInt("appUseTime_new", 0);
        setBool("isBaseMode", true);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        ASSERT_TRUE(menu()->isFirstStartShown());
        EXPECT_FALSE(menu()->isBaseModeConfirmShown());
        if (agree) {
            tap(kFirstAgree);
        } else {
            tap(kFirstDecline);
            EXPECT_FALSE(menu()->isBaseModeConfirmShown());
            tap(kSecondBase);
        }
        EXPECT_FALSE(menu()->isFirstStartShown());
        EXPECT_FALSE(menu()->isSecondStartShown());
        EXPECT_FALSE(menu()->isBaseModeConfirmShown());
        EXPECT_EQ(adultButtonsShown(), agree);
    }
}
