// The timed games: the first touch only starts, the tapping game's five-and-five rule,
// the judging game's score and its one minute, the countdown's text and colour, and
// play-again.
#include <gtest/gtest.h>

#include "Game580Support.h"
#include "games/game580/GameSence580_5.h"
#include "games/game580/GameSence580_6.h"

// Each test plays a real round: a first touch starts the clock, further touches count or judge,
// and driver time brings the end. The two start helpers hand over a game that is already running
// with nothing counted, and judge() looks at the shown sum to answer it rightly or wrongly on
// purpose. Time is read as remaining ticks, tenths of a second in the tapping game. Since the
// games run on the driver's clock, the waits are chosen to fall just before or just after a limit.
class TimedGames : public Game580Test {
protected:
    // Packs the colour as 0xRRGGBB and leaves alpha out, so red f4, green 27, blue 44 reads
    // 0xf42744.
    static int rgb(const eng::Color4B& c) { return c.r << 16 | c.g << 8 | c.b; }
    // Returns null when the scene did not open; ASSERT works only in functions returning void, so
    // the caller checks. The start sound stays unread for the test.
    GameSence580_5* startTapping() {
        GameSence580_5* game = open<GameSence580_5>(GameSence580_5::createScene(5));
        if (!game) return nullptr;
        tapNode(game->getLeftBalloon());  // starts only
        return game;
    }
    // Here too the first touch only starts, so it does not matter that it lands on a judging
    // balloon: the score is still 0.
    GameSence580_6* startJudging() {
        GameSence580_6* game = open<GameSence580_6>(GameSence580_6::createScene(6));
        if (!game) return nullptr;
        tapNode(game->getJudgeBalloons()[0]);
        return game;
    }
    // Touches the balloon that judges the shown sum rightly (or wrongly).
    void judge(GameSence580_6* game, bool rightly) {
        // Read before the tap, because the tap brings the next sum.
        const bool sumRight = game->isSumRight();
        // Balloon 0 says the sum is right and balloon 1 that it is wrong. To answer a false sum
        // wrongly, both values are false and equal, so balloon 0 is tapped.
        tapNode(game->getJudgeBalloons()[sumRight == rightly ? 0 : 1]);
    }
};

TEST_F(TimedGames, TheFirstTouchOnlyStarts) {
    GameSence580_5* game = open<GameSence580_5>(GameSence580_5::createScene(5));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getPromptLabel()->getString(), "准备好了吗？点一下开始！");
    EXPECT_GT(game->getPromptLabel()->getNumberOfRunningActions(), 0u) << "the prompt bobs";
    driver().advance(3.0);
    // 100 ticks are the full ten seconds; the three seconds waited took none of them.
    EXPECT_EQ(game->getRemainingTicks(), 100) << "time waits for the child";
    tapNode(game->getLeftBalloon());
    EXPECT_TRUE(game->isStarted());
    EXPECT_EQ(game->getLeftCount(), 0) << "the starting touch is not counted";
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_start.mp3"});
    EXPECT_EQ(game->getPromptLabel()->getString(), "");
    // The label stays in use for the countdown, so its bobbing must have ended along with its
    // text.
    EXPECT_EQ(game->getPromptLabel()->getNumberOfRunningActions(), 0u);
    tapNode(game->getLeftBalloon());
    EXPECT_EQ(game->getLeftCount(), 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
}

// A verdict is awaited for 0.15 s, a little more than one tick of 0.1 s. The row with 5 and 4 has
// to wait for the end of the ten seconds instead.
TEST_F(TimedGames, TappingNeedsExactlyFiveOnEachBalloon) {
    struct Case { const char* name; int left, right; double wait; bool won; };
    const Case cases[] = {
        {"five and five win at the next tick", 5, 5, 0.15, true},
        {"a sixth touch loses with time left", 6, 5, 0.15, false},
        {"five and four lose when time runs out", 5, 4, 10.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSence580_5* game = startTapping();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < c.left; ++i) tapNode(game->getLeftBalloon());
        for (int i = 0; i < c.right; ++i) tapNode(game->getRightBalloon());
        // True only for a row that is neither won nor overdone, here 5 and 4. After 9.5 s it must
        // still be running, and the row's own wait then carries it past the end.
        if (c.left <= 5 && c.right <= 5 && !(c.left == 5 && c.right == 5)) {
            driver().advance(9.5);
            EXPECT_FALSE(game->isOver()) << "still running before the time is up";
        }
        driver().advance(c.wait);
        ASSERT_TRUE(game->isOver());
        EXPECT_EQ(game->isWon(), c.won);
        // Looks for the verdict among the other sounds, as the start and the touches have left
        // theirs in the same list.
        EXPECT_TRUE(contains(effects(), c.won ? "game580_nizhenbang.mp3" : "game580_dongdongnaojingo.mp3"));
        ASSERT_NE(game->getPlayAgainButton(), nullptr);
        const int left = game->getLeftCount();
        tapNode(game->getLeftBalloon());
        EXPECT_EQ(game->getLeftCount(), left) << "nothing counts after the end";
    }
}

// The rule told without words: five dots on each balloon, one filled per touch.
TEST_F(TimedGames, EachTouchFillsOneOfItsBalloonsFiveDots) {
    GameSence580_5* game = startTapping();
    ASSERT_NE(game, nullptr);
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    // Loading by name gives the texture the cache shares, so a filled dot can be told by comparing
    // pointers.
    eng::Texture2D* full = cache->addImage("game580_dot_full.png");
    ASSERT_NE(full, nullptr);
    auto filled = [&](const GameSence580_5::Dots& dots) {
        int n = 0, last = -1;
        for (int i = 0; i < GameSence580_5::kTouches; ++i) {
            EXPECT_NE(dots[size_t(i)], nullptr);
            if (dots[size_t(i)] && dots[size_t(i)]->getTexture() == full) ++n, last = i;
        }
        // Shows that there is no gap: dots 0 and 2 filled would give n = 2 but last = 2, not 1.
        // With none filled, last is -1 and n - 1 is -1 as well.
        EXPECT_EQ(last, n - 1) << "filled from the first dot on";
        return n;
    };
    EXPECT_EQ(filled(game->getLeftDots()), 0) << "the starting touch fills none";
    // Each row gives the balloon touched and the dots filled on both sides afterwards, so a touch
    // that fills a dot on the other balloon is caught too.
    const struct { eng::Sprite* balloon; int left, right; } steps[] = {
        {game->getLeftBalloon(), 1, 0}, {game->getLeftBalloon(), 2, 0}, {game->getRightBalloon(), 2, 1},
        {game->getLeftBalloon(), 3, 1}, {game->getLeftBalloon(), 4, 1}, {game->getLeftBalloon(), 5, 1},
        {game->getLeftBalloon(), 5, 1},  // a sixth touch: still five, and the game is lost
    };
    for (const auto& step : steps) {
        tapNode(step.balloon);
        EXPECT_EQ(filled(game->getLeftDots()), step.left);
        EXPECT_EQ(filled(game->getRightDots()), step.right);
    }
    // Dot positions are compared in the balloon's own space, from 0, 0 to its size. Only the
    // centre of a dot is checked, not its edge.
    const eng::Size body = game->getLeftBalloon()->getContentSize();
    for (eng::Sprite* dot : game->getLeftDots())
        EXPECT_TRUE(eng::Rect(0, 0, body.width, body.height).containsPoint(dot->getPosition())) << "on the balloon";
}

TEST_F(TimedGames, TheCountdownShowsTenthsAndTurnsRedForItsLastTwoPointNineSeconds) {
    GameSence580_5* game = startTapping();
    ASSERT_NE(game, nullptr);
    // Waiting for an exact value works as long as a frame takes less than a tick; a frame that
    // skipped two ticks could pass it by.
    driver().runUntil([&] { return game->getRemainingTicks() == 99; }, 1);
    EXPECT_EQ(game->getPromptLabel()->getString(), "       9.9");
    driver().runUntil([&] { return game->getRemainingTicks() == 30; }, 10);
    EXPECT_EQ(game->getPromptLabel()->getString(), "       3.0");
    // At exactly 3.0 the text is still black; the colour changes from tick 29 down.
    EXPECT_EQ(rgb(game->getPromptLabel()->getTextColor()), 0x000000);
    driver().runUntil([&] { return game->getRemainingTicks() == 29; }, 1);
    EXPECT_EQ(game->getPromptLabel()->getString(), "       2.9");
    EXPECT_EQ(rgb(game->getPromptLabel()->getTextColor()), 0xf42744);
}

TEST_F(TimedGames, JudgingNeverEndsEarlyAndTenRightAnswersWin) {
    GameSence580_6* game = startJudging();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_start.mp3"});
    EXPECT_EQ(game->getScore(), 0);
    // The wrong answer comes first, while the score is 0, to show that it cannot fall below.
    judge(game, false);
    EXPECT_EQ(game->getScore(), 0) << "a wrong answer at 0 stays 0";
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_bad.mp3"});
    EXPECT_EQ(game->getProgressLabel()->getString(), "(0/10)");

    // Fifteen answers, more than the ten needed, so a game that ended at ten would be caught. The
    // waits add up to 7.5 s, far from the end of the minute.
    for (int i = 0; i < 15; ++i) {
        const int a = game->getA(), b = game->getB();
        judge(game, true);
        EXPECT_NE(game->getA(), a) << "each new sum changes a";
        EXPECT_NE(game->getB(), b) << "and b";
        // The shown total is the true one or one beside it: for 3 + 4 it may be 6, 7 or 8.
        const int shownOff = game->getShownTotal() - (game->getA() + game->getB());
        EXPECT_TRUE(shownOff >= -1 && shownOff <= 1);
        driver().advance(0.5);
    }
    EXPECT_EQ(game->getScore(), 15);
    EXPECT_EQ(game->getProgressLabel()->getString(), "(15/10)");
    char sum[32];
    std::snprintf(sum, sizeof sum, "%d+%d=%d", game->getA(), game->getB(), game->getShownTotal());
    EXPECT_EQ(game->getSumLabel()->getString(), sum);
    // Stops at the last tick, the latest moment at which the game must still be open.
    driver().runUntil([&] { return game->getRemainingTicks() <= 1; }, 60);
    EXPECT_FALSE(game->isOver()) << "far above ten points the minute still runs";
    driver().advance(0.2);
    EXPECT_TRUE(game->isOver());
    EXPECT_TRUE(game->isWon());

    // Exactly ten right answers win too; nine lose.
    for (int rights : {10, 9}) {
        SCOPED_TRACE(rights);
        game = startJudging();
        ASSERT_NE(game, nullptr);
        for (int i = 0; i < rights; ++i) judge(game, true);
        // Just past the minute, since no number of answers ends the round before that.
        driver().advance(60.2);
        EXPECT_TRUE(game->isOver());
        EXPECT_EQ(game->isWon(), rights >= 10);
    }
}

TEST_F(TimedGames, PlayAgainBuildsOneFreshGame) {
    GameSence580_5* game = startTapping();
    ASSERT_NE(game, nullptr);
    // One touch on the right, so that the count of 0 in the fresh game says something.
    tapNode(game->getRightBalloon());
    driver().advance(10.2);
    ASSERT_TRUE(game->isOver());
    effects();
    tapNode(game->getPlayAgainButton());
    // The first tap has already asked for the new scene; the second must neither sound nor build
    // another.
    tapNode(game->getPlayAgainButton());  // a second tap in the same frame
    // One button sound and one fresh game, which says its task as it is built.
    EXPECT_EQ(effects(), (std::vector<std::string>{"ef_btn.mp3", "game580_ask5.mp3"}));
    settle();
    GameSence580_5* fresh = layer<GameSence580_5>();
    ASSERT_NE(fresh, nullptr);
    // The old pointer is only compared, not followed, since its scene may be gone by now.
    EXPECT_NE(fresh, game);
    EXPECT_FALSE(fresh->isStarted());
    EXPECT_EQ(fresh->getRightCount(), 0);
}
