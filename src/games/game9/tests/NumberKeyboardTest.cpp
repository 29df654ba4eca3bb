// The number keyboard: notes per key, the ring of song sheets, silence on entry and
// the way back.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "games/game9/GameSence9.h"
#include "tests/games/GamesTestSupport.h"

namespace {
// The game's own column centres repeated; both tables have to change together for the taps to land
// on the keys.
constexpr float kKeyX[8] = {6.25f, 18.75f, 31.25f, 43.75f, 56.25f, 68.75f, 81.25f, 93.75f};
}

class NumberKeyboard : public GameTest {};

TEST_F(NumberKeyboard, SheetsWrapAroundInBothDirections) {
    GameSence9* game = open<GameSence9>(GameSence9::createScene(1, true));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getCurrentSheet(), 1);

    // The taps aim at the arrows' centres, 8 and 92 percent across at half height.
    driver().tap(8, 50);  // previous on the first sheet
    EXPECT_EQ(game->getCurrentSheet(), 11);
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
    ASSERT_NE(game->getSheetSprite()->getTexture(), nullptr);
    EXPECT_EQ(game->getSheetSprite()->getTexture()->getKey().find("game9_pu11.png") != std::string::npos, true);

    driver().advance(0.2);
    driver().tap(92, 50);  // next on the last sheet
    EXPECT_EQ(game->getCurrentSheet(), 1);
    // Ten steps lead from sheet 1 to sheet 11 and the eleventh wraps to 1.
    for (int step = 0; step < 11; ++step) {
        driver().advance(0.2);
        driver().tap(92, 50);
    }
    EXPECT_EQ(game->getCurrentSheet(), 1) << "eleven steps forward come round again";
    EXPECT_EQ(game->getPrevPuId(5), 4);
    EXPECT_EQ(game->getNextPuId(10), 11);
}

TEST_F(NumberKeyboard, EachKeyPlaysItsNoteAndQuickTapsOverlap) {
    GameSence9* game = open<GameSence9>(GameSence9::createScene(1, true));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getKeys().size(), 8u);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // The keys stand on the lower edge, so 4 percent up is within them.
        driver().tap(kKeyX[n - 1], 4);
        EXPECT_EQ(effects(), std::vector<std::string>{"game9_" + std::to_string(n) + ".mp3"});
        // As long as one flash, 0.05 s out and 0.05 s back.
        driver().advance(0.1);
    }
    // Two taps on one key within its flash both sound.
    driver().tap(kKeyX[2], 4);
    // A single frame later the first flash is still running, so the second tap starts another over
    // it.
    driver().frame();
    driver().tap(kKeyX[2], 4);
    EXPECT_EQ(effects(), (std::vector<std::string>{"game9_3.mp3", "game9_3.mp3"}));
    // Long enough for both flashes to end.
    driver().advance(0.3);
    EXPECT_EQ(game->getKeys()[2]->getOpacity(), 255) << "the flash ends at full opacity";
}

TEST_F(NumberKeyboard, ATapOnNothingDoesNothing) {
    GameSence9* game = open<GameSence9>(GameSence9::createScene(1, true));
    ASSERT_NE(game, nullptr);
    // Both points lie above the keys and away from the arrows and the back button.
    driver().tap(30, 90);
    driver().tap(50, 95);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(game->getCurrentSheet(), 1);
    EXPECT_EQ(driver().screenName(), "GameSence9");
}

TEST_F(NumberKeyboard, EnteringSilencesTheMusicAndBackReturnsToTheList) {
    ASSERT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) << "the menu plays its music";
    setInt("savedItemNo", 9);
    ASSERT_TRUE(show(GameSence9::createScene(1, true)));
    EXPECT_FALSE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    // The game never calls storeLevel and its frame number is 0, so entering must leave no level
    // under this name.
    EXPECT_TRUE(driver().store().count("game9_need_visit_gateid") == 0) << "this game keeps no level";

    // The back key and the back button must both make the button sound and lead to the list.
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey);
        ASSERT_TRUE(show(GameSence9::createScene(1, true)));
        // Empties the log so that the effects below hold only what going back plays.
        driver().takeLog();
        if (useKey)
            driver().back();
        else
            driver().tap(93, 90);
        EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
        ASSERT_TRUE(runUntilScreen("GateSence", 3.0));
    }
}
