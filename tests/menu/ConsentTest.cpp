// Privacy consent across starts: the three dialogs, basic mode, the reports to the host
// activity and the documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "MenuTestSupport.h"
#include "common/Settings.h"
#include "engine/Engine.h"
#include "engine/platform/Platform.h"

namespace {
// Dialog buttons, window percent.
constexpr float kFirstDecline[] = {37, 11}, kFirstAgree[] = {63, 11};
// The three buttons share the height 19, so only the first number tells leaving, basic mode and
// agreeing apart.
constexpr float kSecondLeave[] = {33, 19}, kSecondBase[] = {50, 19}, kSecondAgree[] = {67, 19};
constexpr float kNoticeKeep[] = {40, 31}, kNoticeView[] = {60, 31};
constexpr float kPersonal[] = {95, 50}, kComplaint[] = {5, 20};
}  // namespace

// The tests tap the dialogs as a player would and check three traces of each answer: which dialogs
// the menu says are open, what reached the host activity through the bridge log, and which keys
// the store holds. A log taken is gone, so a test takes it once before acting to drop what the
// start wrote.
class Consent : public AppFixture {
protected:
    // The parameter is a reference to exactly two floats, so a constant of another length does not
    // compile.
    void tap(const float (&p)[2]) { driver().tap(p[0], p[1]); }
    // Looked up afresh at every call, because a restart or a return from the game list builds a
    // new menu and a kept pointer would refer to the old one.
    MenuSence* menu() { return layer<MenuSence>(); }
    // Consent values the host activity received, in order.
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        // Reading empties the log, so a second call gives only the reports made since the first.
        // An event without "true" in its text counts as "false".
        for (const auto& e : eventsWith(driver().takeLog(), "bridge", "isUserAgreeYszc"))
            out.push_back(e.what.find("true") != std::string::npos ? "true" : "false");
        return out;
    }
    // False as soon as one of the two is hidden, which is why the basic-mode test first checks
    // each button by itself.
    bool adultButtonsShown() {
        return menu()->getPersonalButton()->isVisible() && menu()->getComplaintButton()->isVisible();
    }
};

TEST_F(Consent, LeavingFromTheSecondDialogEndsAfterADelayAndAsksAgainNextStart) {
    startToMenu(false);
    ASSERT_TRUE(menu()->isFirstStartShown());
    // Without this the start's own events would be mixed into the reports counted below.
    driver().takeLog();
    tap(kFirstDecline);
    EXPECT_FALSE(menu()->isFirstStartShown());
    ASSERT_TRUE(menu()->isSecondStartShown());

    tap(kSecondLeave);
    // The refusal is reported at the tap, before the delayed end of the app.
    EXPECT_EQ(reports(), std::vector<std::string>{"false"});
    // The two waits stand on either side of the 0.2 s delay: 0.1 s is too early, 0.1 + 0.15 = 0.25
    // s is past it.
    driver().advance(0.1);
    EXPECT_FALSE(driver().appEnded()) << "ends only after 0.2 s";
    driver().advance(0.15);
    EXPECT_TRUE(driver().appEnded());
    // The count left at 0 is what makes the next start ask again.
    EXPECT_EQ(driver().store()["appUseTime_new"], "0");

    restartApp();
    EXPECT_TRUE(menu()->isFirstStartShown());
    EXPECT_TRUE(reports().empty()) << "consent is not re-reported at a start";
}

TEST_F(Consent, AgreeingOnEitherDialogReportsTrueOnce) {
    for (bool viaSecond : {false, true}) {
        SCOPED_TRACE(viaSecond ? "second dialog" : "first dialog");
        restartApp(false);
        // The count has to be 0 before the menu is built, since the menu chooses its dialog from
        // it. The first pass leaves it at 2, so the second would not be asked without this.
        setInt("appUseTime_new", 0);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        driver().takeLog();
        if (viaSecond) {
            tap(kFirstDecline);
            tap(kSecondAgree);
        } else {
            tap(kFirstAgree);
        }
        EXPECT_FALSE(menu()->isFirstStartShown());
        EXPECT_FALSE(menu()->isSecondStartShown());
        // One entry on both ways: declining the first dialog sends nothing by itself, only the
        // final answer does.
        EXPECT_EQ(reports(), std::vector<std::string>{"true"});
        EXPECT_EQ(driver().store()["isBaseMode"], "false");
        restartApp();
        EXPECT_FALSE(menu()->isFirstStartShown());
        // Agreeing takes the count from 0 to 1, and the menu built after the restart makes it 2.
        EXPECT_EQ(driver().store()["appUseTime_new"], "2") << "the start count grows per menu build";
    }
}

TEST_F(Consent, BasicModeHidesAdultButtonsAcrossRestartsWithTheNoticeOncePerProcess) {
    startToMenu(false);
    tap(kFirstDecline);
    driver().takeLog();
    tap(kSecondBase);
    EXPECT_EQ(reports(), std::vector<std::string>{"false"});
    EXPECT_FALSE(menu()->getPersonalButton()->isVisible());
    EXPECT_FALSE(menu()->getComplaintButton()->isVisible());
    EXPECT_FALSE(menu()->isBaseModeConfirmShown()) << "no notice in the process that chose it";
    // The taps land where the hidden buttons stand. The wait of 1.5 s is longer than a change of
    // screen needs, so a press that did work would show in the screen name.
    tap(kPersonal);
    tap(kComplaint);
    driver().advance(1.5);
    EXPECT_EQ(driver().screenName(), "MenuSence") << "hidden buttons cannot be pressed";

    restartApp();
    EXPECT_FALSE(adultButtonsShown());
    // An assertion, because the next tap only means something with the notice open.
    ASSERT_TRUE(menu()->isBaseModeConfirmShown());
    tap(kNoticeKeep);
    EXPECT_FALSE(menu()->isBaseModeConfirmShown());

    // A later menu build in the same process does not show it again.
    driver().tap(50, 42);  // start: the game list
    ASSERT_TRUE(runUntilScreen("GateSence"));
    driver().advance(1.2);
    driver().back();
    ASSERT_TRUE(runUntilScreen("MenuSence"));
    EXPECT_FALSE(menu()->isBaseModeConfirmShown());
    EXPECT_FALSE(adultButtonsShown());
    // Keeping basic mode at the notice and building the menu again send nothing to the host.
    EXPECT_TRUE(reports().empty());
}

TEST_F(Consent, ViewingThePolicyFromTheNoticeAndAgreeingEndsBasicMode) {
    // A count above 0 together with basic mode opens the menu with the notice instead of the first
    // dialog.
    setInt("appUseTime_new", 3);
    setBool("isBaseMode", true);
    startToMenu();
    ASSERT_TRUE(menu()->isBaseModeConfirmShown());
    driver().takeLog();
    tap(kNoticeView);
    EXPECT_FALSE(menu()->isBaseModeConfirmShown());
    ASSERT_TRUE(menu()->isFirstStartShown());
    tap(kFirstAgree);
    // The log was emptied before the notice was answered, so the single "true" also shows that
    // viewing the policy reports nothing.
    EXPECT_EQ(reports(), std::vector<std::string>{"true"});
    EXPECT_TRUE(adultButtonsShown());
    EXPECT_EQ(driver().store()["isBaseMode"], "false");
}

TEST_F(Consent, NoReportWhenTheHostActivityLacksAMethod) {
    // Either method missing is enough to silence the report, so each is left out in turn.
    for (const char* missing : {"rtnActivity", "isUserAgreeYszc"}) {
        SCOPED_TRACE(missing);
        // The variable is set only while the bridge is built, so that this bridge alone lacks the
        // method and later ones are complete.
        setenv("PLUMTALLY_BRIDGE_MISSING", missing, 1);
        eng::HostBridge::set(std::make_unique<eng::DesktopHostBridge>());
        unsetenv("PLUMTALLY_BRIDGE_MISSING");
        restartApp(false);
        setInt("appUseTime_new", 0);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        driver().takeLog();
        tap(kFirstAgree);
        EXPECT_TRUE(reports().empty());
        EXPECT_FALSE(menu()->isFirstStartShown());
        EXPECT_EQ(driver().store()["isBaseMode"], "false") << "local state is kept all the same";
    }
    // The bridge is shared by the whole process; a complete one goes back in for the tests that
    // follow.
    eng::HostBridge::set(std::make_unique<eng::DesktopHostBridge>());
}

TEST_F(Consent, LinksOpenTheThreeDocumentsAndTheDialogStays) {
    startToMenu(false);
    driver().takeLog();
    // Two links stand in the row at height 34 and the third in the row at 24. They are tapped in
    // the order in which the opened addresses are compared below.
    driver().tap(45, 34);
    driver().tap(61, 34);
    driver().tap(47.5f, 24);
    auto opened = eventsWith(driver().takeLog(), "url");
    const std::string host = Settings::get().docHost;
    // Guards the three indexed reads that follow.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[0].what.find(host + MenuSence::kPrivacyPolicyPath), std::string::npos) << opened[0].what;
    EXPECT_NE(opened[1].what.find(host + MenuSence::kUserAgreementPath), std::string::npos) << opened[1].what;
    EXPECT_NE(opened[2].what.find(host + MenuSence::kChildrenPolicyPath), std::string::npos) << opened[2].what;
    EXPECT_TRUE(menu()->isFirstStartShown());
}

// "See Privacy & Terms" reads as one line in either language: each word a space after the
// one before, whatever the words' lengths.
TEST_F(Consent, TheSeeRowsReadWordAfterWordInBothLanguages) {
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        // Set before the start, so that the menu is built in this language.
        setenv("PLUMTALLY_LANG", lang, 1);
        if (std::string(lang) == "zh") {
            startToMenu(false);
        } else {
            // The app already ran in the first pass, so the second language needs a restart with
            // the count back at 0 to get the dialog again.
            setInt("appUseTime_new", 0);
            restartApp(false);
            ASSERT_TRUE(runUntilScreen("MenuSence"));
        }
        driver().advance(1.0);
        ASSERT_TRUE(menu()->isFirstStartShown());
        eng::Configuration* table = eng::Configuration::getInstance();
        // Finds a word by its text in the current language and by its height. The height is needed
        // because both rows begin with the same word, and text alone would give the same label for
        // each.
        auto labelOf = [&](const char* key, float y) -> eng::Label* {
            for (eng::Node* n : menu()->getConsentDialogs()->getChildren())
                if (auto* l = dynamic_cast<eng::Label*>(n);
                    l && l->getString() == table->getString(key) && std::abs(l->getPositionY() - y) < 2)
                    return l;
            return nullptr;
        };
        const float rowY[] = {driver().percentToPoint(0, 34).y, driver().percentToPoint(0, 24).y};
        const std::vector<std::vector<const char*>> rows = {
            {"yszc_yyxy_dianjichakan", "yszc_title", "yszc_yyxy_ji", "yhxy_title"},
            {"yszc_yyxy_dianjichakan", "etyszc_title"}};
        for (size_t r = 0; r < rows.size(); ++r) {
            // Starts empty for each row, so the first word is not measured against the end of the
            // row above.
            const eng::Label* before = nullptr;
            for (const char* key : rows[r]) {
                const eng::Label* word = labelOf(key, rowY[r]);
                ASSERT_NE(word, nullptr) << key;
                if (before) {
                    // All words are children of one node, so their boxes share one coordinate
                    // space. A word ending at 300 and the next starting at 308 give a gap of 8,
                    // which passes; overlapping words give a negative gap and fail the lower
                    // bound.
                    const float gap = word->getBoundingBox().getMinX() - before->getBoundingBox().getMaxX();
                    EXPECT_GE(gap, 4.0f) << key;
                    EXPECT_LE(gap, 16.0f) << key << ": a word space, not a hole";
                }
                before = word;
            }
        }
    }
    // Later tests in the same process must not inherit the language.
    unsetenv("PLUMTALLY_LANG");
}
