// The home screen: title, number parade and its voices, music switch, exit and Back.
#include <gtest/gtest.h>

#include <regex>

#include "MenuTestSupport.h"
#include "common/GameUtil.h"
#include "common/Settings.h"
#include "engine/Engine.h"

// Time here is the driver's clock: a test advances it by a set amount, then compares the logged
// voices and the nodes in the scene with what that many seconds should have produced.
class Menu : public AppFixture {
protected:
    // Number voices ("n<digit>.mp3") in the log, with their times.
    static std::vector<std::pair<double, int>> voices(const std::vector<eng::LoggedEvent>& log) {
        // The pattern wants the start of the text, a slash or a space before the "n", so a longer
        // file name that merely ends in "n3.mp3" is not taken for a voice. The second group holds
        // the digit: "play n3.mp3" logged at 6.0 gives {6.0, 3}.
        std::vector<std::pair<double, int>> out;
        static const std::regex voice(R"((^|[ /])n([0-9])\.mp3)");
        std::smatch m;
        for (const auto& e : log)
            if (e.category == "effect" && e.what.find("play") != std::string::npos &&
                std::regex_search(e.what, m, voice))
                out.push_back({e.time, m[2].str()[0] - '0'});
        return out;
    }
    // The parade's numbers are known by their tags, 101 to 109. The condition does not look at
    // their position.
    size_t paradeNumbersOnScreen() {
        return driver()
            .findNodes([](eng::Node* n) { return n->getTag() >= 101 && n->getTag() <= 109; })
            .size();
    }
};

TEST_F(Menu, ParadeCountsOneToNineAndAgainEveryTwoSeconds) {
    startToMenu();
    driver().takeLog();
    // Logged times count from the driver's clock, not from the emptied log, so the start is kept
    // to subtract.
    const double t0 = driver().now();
    // The tenth voice is due at 20 s; the extra 0.05 s lets its frame run.
    driver().advance(20.05);
    auto heard = voices(driver().takeLog());
    ASSERT_EQ(heard.size(), 10u);
    for (size_t i = 0; i < heard.size(); ++i) {
        // The digits wrap after nine: index 8 gives 9 and index 9 gives 1 again.
        EXPECT_EQ(heard[i].second, int(i % 9) + 1) << "voice " << i;
        EXPECT_NEAR(heard[i].first - t0, 2.0 * double(i + 1), 0.06) << "voice " << i;
    }
    // Each number takes 8 s to cross, a new one comes every 2 s.
    size_t shown = paradeNumbersOnScreen();
    // With numbers starting at 12, 14, 16, 18 and 20 s, the first is due to leave just at 20 s, so
    // four or five are both right.
    EXPECT_GE(shown, 4u);
    EXPECT_LE(shown, 5u);
}

TEST_F(Menu, VoicesAreMutedOnlyWhileAConsentDialogIsOpen) {
    struct Case {
        const char* name;
        bool consentGiven;
        bool baseMode;
        bool expectVoices;
    } cases[] = {
        {"first-start dialog", false, false, false},
        {"basic-mode notice", true, true, true},
        {"nothing open", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp(false);
        // The stored count stands for consent: 0 makes the menu ask, 1 does not. Both keys are
        // written before the menu is built, because it reads them then.
        setInt("appUseTime_new", c.consentGiven ? 1 : 0);
        setBool("isBaseMode", c.baseMode);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        auto* menu = layer<MenuSence>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->isFirstStartShown(), !c.consentGiven);
        EXPECT_EQ(menu->isBaseModeConfirmShown(), c.baseMode);
        driver().takeLog();
        // Long enough for the voices at 2, 4 and 6 s. None of the three numbers has finished its 8
        // s crossing, so all are still there.
        driver().advance(6.1);
        EXPECT_EQ(voices(driver().takeLog()).size(), c.expectVoices ? 3u : 0u);
        EXPECT_EQ(paradeNumbersOnScreen(), 3u) << "the numbers jump in every case";
    }
}

TEST_F(Menu, TitleLettersDropOneAfterAnotherTo69Percent) {
    startToMenu();
    auto* menu = layer<MenuSence>();
    ASSERT_NE(menu, nullptr);
    // The letters wait exactly one window height, 480, above their place: they fall from 811.2 to
    // 331.2.
    const float top = 480 * 1.69f, landed = 480 * 0.69f;
    for (int i = 1; i <= 7; ++i) {
        ASSERT_NE(menu->getTitleLetter(i), nullptr);
        // The letters stand 12 percent of the width apart: the first at 14 percent, x = 112, the
        // seventh at 86 percent, x = 688.
        EXPECT_NEAR(menu->getTitleLetter(i)->getPositionX(), 800 * (12 * i + 2) / 100.0f, 0.5f);
    }
    driver().advance(3.5);  // letters 1-3 down, 4 falling, 5-7 waiting
    EXPECT_NEAR(menu->getTitleLetter(3)->getPositionY(), landed, 0.5f);
    EXPECT_LT(menu->getTitleLetter(4)->getPositionY(), top);
    EXPECT_GT(menu->getTitleLetter(4)->getPositionY(), landed);
    // Compared more strictly than the landed letters, since a waiting letter has not moved at all.
    EXPECT_FLOAT_EQ(menu->getTitleLetter(5)->getPositionY(), top);
    // Brings the total to 7.05 s. At one letter a second the seventh is down by then.
    driver().advance(3.55);
    for (int i = 1; i <= 7; ++i) EXPECT_NEAR(menu->getTitleLetter(i)->getPositionY(), landed, 0.5f) << i;
}

TEST_F(Menu, SoundButtonStopsAndRestartsTheMenuMusic) {
    startToMenu();
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentMusicFile(), "bgmusic_menu.mp3");
    driver().takeLog();

    driver().tap(7, 90);
    EXPECT_FALSE(GameUtil::isSoundOpen);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // The click is played even by the tap that turns the music off.
    EXPECT_EQ(eventsWith(driver().takeLog(), "effect", "ef_btn.mp3").size(), 1u);

    driver().advance(1.0);
    driver().tap(7, 90);
    EXPECT_TRUE(GameUtil::isSoundOpen);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // The log was last emptied after the first tap, so this one event belongs to the second.
    EXPECT_EQ(eventsWith(driver().takeLog(), "music", "bgmusic_menu.mp3").size(), 1u) << "started again";

    // The switch is not stored: a new process starts with music.
    driver().tap(7, 90);
    // The tap before this left the switch off, so finding it on afterwards shows that the restart
    // reset it.
    restartApp();
    EXPECT_TRUE(GameUtil::isSoundOpen);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(Menu, ExitAndBackEndTheAppAtOnce) {
    startToMenu();
    for (bool useBack : {false, true}) {
        SCOPED_TRACE(useBack ? "Back key" : "exit button");
        // The first pass ends the app, so each way out needs a running one.
        restartApp();
        driver().takeLog();
        if (useBack)
            driver().back();
        else
            driver().tap(93, 90);
        // No time is advanced first: unlike leaving from the second consent dialog, there is no
        // delay here.
        EXPECT_TRUE(driver().appEnded());
        auto played = eventsWith(driver().takeLog(), "effect", "play");
        EXPECT_TRUE(played.empty()) << "no sound, no dialog: " << (played.empty() ? "" : played[0].what);
    }
}

TEST_F(Menu, UserIdIsTheFirstStartTimeAndNeverChanges) {
    startToMenu();
    // A copy of the store, so the lookups below cannot add a key to the real one.
    auto store = driver().store();
    ASSERT_TRUE(store.count("user_id"));
    const std::string id = store["user_id"];
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    // The id is in whole seconds of the simulated calendar clock: the set start of that clock plus
    // the time run so far, within 2 s.
    EXPECT_NEAR(std::stod(id), driver().options().epochStart + driver().now(), 2.0);
    // Moves the clock past that tolerance, so an id made anew at the restart would differ from the
    // first.
    driver().advance(5);
    restartApp();
    EXPECT_EQ(driver().store()["user_id"], id);
}

TEST_F(Menu, FilingBadgeOpensTheLookupPage) {
    startToMenu();
    driver().takeLog();
    driver().tap(50, 3.9f);
    auto opened = eventsWith(driver().takeLog(), "url");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].what.find(Settings::get().icpLookup), std::string::npos) << opened[0].what;
    // The page opens outside the app, and the menu stays where it is.
    EXPECT_EQ(driver().screenName(), "MenuSence");
}

TEST_F(Menu, AdultButtonsLeadToTheirScreens) {
    struct Case {
        float x, y;
        const char* screen;
    } cases[] = {{95, 50, "MySence"}, {5, 20, "JubaoSence"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        restartApp(false);
        // With consent already given, no first-start dialog lies over the buttons.
        setInt("appUseTime_new", 1);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        driver().takeLog();
        driver().tap(c.x, c.y);
        EXPECT_EQ(eventsWith(driver().takeLog(), "effect", "ef_btn.mp3").size(), 1u);
        // Gives the change of screen time to finish before the name is read.
        driver().advance(1.2);
        EXPECT_EQ(driver().screenName(), c.screen);
    }
}
