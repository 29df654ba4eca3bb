// Balloon archery played through the driver: the aim and its limits, hits and the
// score, the win confirmed on whole seconds, the countdown, the result screen and the
// finished-level counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "games/game302/Game302GateSence.h"
#include "games/game302/GameSence302.h"
#include "tests/games/GamesTestSupport.h"

namespace {
// A tap that neither aims nor leaves: it shoots.
constexpr float kShootX = 60, kShootY = 85;
}  // namespace

// The helpers build on each other: nextBalloon catches and parks a balloon, shootAt bursts it,
// scoreAtLeast repeats both, confirmWin waits for the tick that ends the game. The shots fly
// level, so a test using them must not have turned the aim.
class Archery : public GameTest {
protected:
    // Asked anew each time, as a retry or the next level puts another layer on the screen; null
    // while a different screen runs.
    GameSence302* game() { return dynamic_cast<GameSence302*>(driver().runningLayer()); }
    GameSence302* open(int level) { return GameTest::open<GameSence302>(GameSence302::createScene(level)); }

    // The next balloon launched whose kind passes `wanted`, held still where it is
    // (a child waits for the balloon they want; the test keeps it from flying away).
    eng::Sprite* nextBalloon(const std::function<bool(int)>& wanted, double maxSeconds = 60) {
        GameSence302* g = game();
        size_t seen = g->getBalloons().size();
        eng::Sprite* found = nullptr;
        driver().runUntil(
            [&] {
                const auto& list = g->getBalloons();
                // Hidden balloons leave the list once a second, so it can be shorter than at the
                // last look; the smaller number keeps the start inside it. With 5 seen and 3 left,
                // the search starts at 3.
                for (size_t i = std::min(seen, list.size()); i < list.size(); ++i) {
                    if (list[i]->isVisible() && wanted(list[i]->getTag())) {
                        found = list[i];
                        break;
                    }
                }
                seen = list.size();
                return found != nullptr;
            },
            maxSeconds);
        if (found) {
            // Without its actions the balloon neither rises on nor hides itself, so it remains
            // visible until a test shoots it.
            found->stopAllActions();
            found->setPosition(driver().percentToPoint(90, 5));  // out of every arrow's way
        }
        return found;
    }
    // Puts a held balloon on the arrow's line, clear of the resting arrow, and shoots it.
    void shootAt(eng::Sprite* balloon) {
        GameSence302* g = game();
        ASSERT_NE(balloon, nullptr);
        driver().runUntil([&] { return g->isArrowReady(); }, 2.0);
        // 37 is the height of the bow, which a level shot keeps; 55 lies before the 60 to 95 where
        // launched balloons rise, so this one is met first.
        balloon->setPosition(driver().percentToPoint(55, 37));
        driver().tap(kShootX, kShootY);
        driver().runUntil([&] { return !balloon->isVisible(); }, 1.5);
        ASSERT_FALSE(balloon->isVisible()) << "the arrow hit the balloon";
    }
    // Hits balloons of kinds 1 to 9 until the score is at least `score`.
    void scoreAtLeast(int score) {
        // The last hit can overshoot by up to 8: 99 and a 9 make 108 for a goal of 100.
        while (game()->getScore() < score) {
            eng::Sprite* b = nextBalloon([](int kind) { return kind <= 9; });
            ASSERT_NE(b, nullptr);
            shootAt(b);
        }
    }
    void confirmWin() {
        GameSence302* g = game();
        driver().runUntil([&] { return g->isGameOver(); }, 1.2);
    }
    void toWholeSecond(int ticksAfter) {
        GameSence302* g = game();
        // 1 stops on the first tick of a new second, with the next look at score and time nine
        // ticks off.
        driver().runUntil([&] { return g->getTick() % 10 == ticksAfter; }, 2.0);
    }
};

TEST_F(Archery, TheAimTurnsInFiveDegreeStepsBetweenItsLimits) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    const eng::Vec2 up = driver().worldCenterOf(g->getUpButton());
    const eng::Vec2 down = driver().worldCenterOf(g->getDownButton());
    for (int i = 0; i < 6; ++i) {
        driver().tapAt(up);
        // A turn takes 0.05 seconds; waiting 0.1 lets it end before the next press reads the
        // angle.
        driver().advance(0.1);
    }
    EXPECT_EQ(std::ranges::count(effects(), "ef_gamebtn.mp3"), 6);
    EXPECT_FLOAT_EQ(g->getArrow()->getRotation(), -30);
    EXPECT_FLOAT_EQ(g->getBow()->getRotation(), -30) << "bow and arm turn with the arrow";
    EXPECT_FLOAT_EQ(g->getLeftArm()->getRotation(), -30);
    driver().tapAt(up);
    driver().advance(0.1);
    // The earlier effects() call took the first six sounds with it, so the refusal stands alone.
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_cannot.mp3"});
    EXPECT_FLOAT_EQ(g->getArrow()->getRotation(), -30) << "nothing turns past the limit";

    for (int i = 0; i < 12; ++i) {
        driver().tapAt(down);
        driver().advance(0.1);
    }
    EXPECT_FLOAT_EQ(g->getArrow()->getRotation(), 30);
    driver().tapAt(down);
    driver().advance(0.1);
    const auto sounds = effects();
    EXPECT_EQ(std::ranges::count(sounds, "ef_cannot.mp3"), 1);
    EXPECT_EQ(sounds.back(), "ef_cannot.mp3");
    EXPECT_FLOAT_EQ(g->getLeftArm()->getRotation(), 30);
}

TEST_F(Archery, AShotFliesAlongTheAimAndOnlyOneArrowFliesAtATime) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    // Two presses of -5 set the aim 10 degrees up; their sounds are dropped before the shot.
    for (int i = 0; i < 2; ++i) {
        driver().tapAt(driver().worldCenterOf(g->getUpButton()));
        driver().advance(0.1);
    }
    effects();
    const eng::Vec2 start = g->getArrow()->getPosition();
    driver().tap(kShootX, kShootY);
    driver().tap(kShootX, kShootY);  // in flight: nothing
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_fire.mp3"});
    // Half of the 1.2 second flight. The slope should be the tangent of 10 degrees, about 0.176;
    // the game's 3.14 stays well inside the margin of 0.01.
    driver().advance(0.6);
    const eng::Vec2 mid = g->getArrow()->getPosition() - start;
    EXPECT_GT(mid.x, 0);
    EXPECT_NEAR(mid.y / mid.x, std::tan(10 * 3.14159 / 180), 0.01) << "10 degrees up";
    // 1.4 seconds in all: the flight has ended and a tick has passed to put the arrow back.
    driver().advance(0.8);
    EXPECT_TRUE(g->isArrowReady()) << "back on the bow after its flight";
    EXPECT_NEAR(g->getArrow()->getPositionX(), start.x, 0.5);
}

TEST_F(Archery, TheBombBalloonNeverTakesTheScoreBelowZero) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    // One number in ten comes up, with a launch every 3 seconds on level 1, so 120 seconds allow
    // about 40 tries.
    eng::Sprite* seven = nextBalloon([](int kind) { return kind == 7; }, 120);
    eng::Sprite* bomb = nextBalloon([](int kind) { return kind == 10; }, 120);
    // The seven goes first, so that ten comes off a score of 7 and the floor shows.
    shootAt(seven);
    EXPECT_EQ(g->getScore(), 7);
    effects();
    shootAt(bomb);
    EXPECT_EQ(g->getScore(), 0);
    EXPECT_EQ(g->getScoreLabel()->getString(), "0 / 100");
    EXPECT_EQ(std::ranges::count(effects(), "ef_point_remove.mp3"), 1);
}

TEST_F(Archery, OneArrowBurstsOneBalloonEvenWhereTwoOverlap) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    eng::Sprite* a = nextBalloon([](int kind) { return kind <= 9; });
    eng::Sprite* b = nextBalloon([](int kind) { return kind <= 9; });
    ASSERT_TRUE(a && b);
    // On one spot both boxes meet the arrow in the same tick, and hitTest leaves after the first
    // it finds.
    a->setPosition(driver().percentToPoint(55, 37));
    b->setPosition(driver().percentToPoint(55, 37));
    driver().tap(kShootX, kShootY);
    driver().runUntil([&] { return !a->isVisible() || !b->isVisible(); }, 1.5);
    driver().advance(0.3);
    EXPECT_NE(a->isVisible(), b->isVisible()) << "exactly one burst";
    EXPECT_EQ(g->getScore(), a->isVisible() ? b->getTag() : a->getTag());
}

TEST_F(Archery, AHitSpeaksItsNumberAfterTheBurst) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    eng::Sprite* b = nextBalloon([](int kind) { return kind <= 9; });
    ASSERT_NE(b, nullptr);
    const int kind = b->getTag();
    shootAt(b);
    EXPECT_EQ(g->getScore(), kind);
    auto sounds = effects();
    EXPECT_EQ(std::ranges::count(sounds, "game302_add_point.mp3"), 1);
    // shootAt returns at the burst, while its frames are still to play.
    EXPECT_EQ(std::ranges::count(sounds, "game302_" + std::to_string(kind) + ".mp3"), 0) << "not before the burst's frames";
    driver().advance(0.7);
    sounds = effects();
    EXPECT_EQ(std::ranges::count(sounds, "game302_" + std::to_string(kind) + ".mp3"), 1);
}

TEST_F(Archery, TheWinWaitsForAWholeSecondAndAFallBackInItCancelsIt) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    const int target = g->getTargetScore();
    // Leaves the score at 91 to 99: the last hit starts from 90 at most and adds up to 9. At 94,
    // need is 6 and kinds 6 to 9 reach the target.
    scoreAtLeast(target - 9);
    ASSERT_LT(g->getScore(), target);
    const int need = target - g->getScore();
    eng::Sprite* reach = nextBalloon([need](int kind) { return kind >= need && kind <= 9; }, 120);
    // Both are caught beforehand, because waiting for a launch would use up the second. Even 99 +
    // 9 falls to 98 after the bomb.
    eng::Sprite* bomb = nextBalloon([](int kind) { return kind == 10; }, 120);
    ASSERT_TRUE(reach && bomb);

    // Both hits inside one second: at its end the score is back under the target.
    toWholeSecond(1);
    const int second = g->getTick() / 10;
    shootAt(reach);
    EXPECT_GE(g->getScore(), target);
    shootAt(bomb);
    // If the shots ran over the second, the win could be confirmed between them and the rest would
    // prove nothing.
    ASSERT_EQ(g->getTick() / 10, second) << "both hits fell in the same second";
    EXPECT_LT(g->getScore(), target);
    driver().advance(1.0);
    EXPECT_FALSE(g->isGameOver());

    // Reached again and held: confirmed at the next whole second, not before.
    scoreAtLeast(target);
    // update looks at the score before it calls hitTest, so a hit waits at least until the next
    // whole second, even when it falls on one.
    EXPECT_FALSE(g->isGameOver()) << "a hit alone does not win";
    confirmWin();
    EXPECT_EQ(g->getTick() % 10, 0) << "confirmed on a whole second";
    EXPECT_TRUE(g->isGameOver());
    EXPECT_TRUE(g->isWon());
    EXPECT_EQ(driver().store()["finishGateId_game302"], "1");
}

TEST_F(Archery, TheLastTenSecondsTickAndTimeRunningOutLosesWithoutANextButton) {
    GameSence302* g = open(5);
    ASSERT_NE(g, nullptr);
    // 149 whole seconds have gone from 160, which leaves 11; the warning sound starts at 10.
    driver().advance(149.95);
    EXPECT_EQ(g->getRemainingTime(), 11);
    EXPECT_EQ(std::ranges::count(effects(), "ef_clock2.mp3"), 0);
    // Runs to 160.95 seconds: time is out at 160 and the result comes half a second later.
    driver().advance(11.0);
    EXPECT_TRUE(g->isGameOver());
    EXPECT_FALSE(g->isWon());
    EXPECT_EQ(g->getRemainingTime(), 0);
    auto sounds = effects();
    EXPECT_EQ(std::ranges::count(sounds, "ef_clock2.mp3"), 11) << "10 down to 0";
    EXPECT_EQ(std::ranges::count(sounds, "result_fail.mp3"), 1);
    ASSERT_NE(g->getMainButton(), nullptr);
    ASSERT_NE(g->getRetryButton(), nullptr);
    EXPECT_EQ(g->getNextButton(), nullptr);
    EXPECT_EQ(driver().store().count("finishGateId_game302"), 0u);

    driver().tapAt(driver().worldCenterOf(g->getRetryButton()));
    ASSERT_TRUE(runUntilScreen("GameSence302", 3.0));
    EXPECT_NE(game(), g);
    EXPECT_EQ(game()->getTargetScore(), 300) << "the same level again";
    // Up to two seconds may have run off the new 160 while the screens changed.
    EXPECT_GE(game()->getRemainingTime(), 158);
}

TEST_F(Archery, ResultButtonsWaitForTheResultScreen) {
    GameSence302* g = open(4);
    ASSERT_NE(g, nullptr);
    scoreAtLeast(g->getTargetScore());
    confirmWin();
    ASSERT_TRUE(g->isGameOver());
    // Where the buttons will stand: nothing reacts, not even as a shot.
    effects();
    driver().tap(62, 33);
    driver().tap(50, 33);
    EXPECT_TRUE(effects().empty());
    driver().advance(0.5);
    ASSERT_NE(g->getNextButton(), nullptr) << "won below the last level";
    EXPECT_EQ(std::ranges::count(effects(), "result_success.mp3"), 1);
    driver().tapAt(driver().worldCenterOf(g->getNextButton()));
    ASSERT_TRUE(runUntilScreen("GameSence302", 3.0));
    EXPECT_EQ(GameSence302::id, 5);
    EXPECT_EQ(game()->getTargetScore(), 300);
}

TEST_F(Archery, WinningTheLastLevelShowsTheFinishPictureAndNoNext) {
    GameSence302* g = open(5);
    ASSERT_NE(g, nullptr);
    scoreAtLeast(g->getTargetScore());
    confirmWin();
    driver().advance(0.6);
    ASSERT_NE(g->getResultPicture(), nullptr);
    eng::TextureCache* cache = eng::Director::getInstance()->getTextureCache();
    ASSERT_NE(g->getResultPicture()->getTexture(), nullptr);
    // The sprite is recognised by its texture being the one cached under the picture's name.
    EXPECT_EQ(g->getResultPicture()->getTexture(), cache->getTextureForKey("resultbg_finish.png"));
    EXPECT_EQ(g->getNextButton(), nullptr);
    EXPECT_EQ(driver().store()["finishGateId_game302"], "5");

    driver().tapAt(driver().worldCenterOf(g->getMainButton()));
    ASSERT_TRUE(runUntilScreen("Game302GateSence", 3.0));
    EXPECT_EQ(Game302GateSence::curentPageNo, 1);
}

TEST_F(Archery, AWonLevelUnlocksTheNextAfterARestartAndAReplayLowersNothing) {
    // Level 1 counts as won from the start, so winning level 2 raises the counter to 2.
    setInt("finishGateId_game302", 1);
    GameSence302* g = open(2);
    ASSERT_NE(g, nullptr);
    scoreAtLeast(g->getTargetScore());
    confirmWin();
    EXPECT_EQ(driver().store()["finishGateId_game302"], "2");

    // After the restart the open level has to come from the stored number.
    restartApp();
    ASSERT_TRUE(show(Game302GateSence::createScene(1, true)));
    auto* levels = dynamic_cast<Game302GateSence*>(driver().runningLayer());
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->isOpen(3));
    EXPECT_FALSE(levels->isOpen(4));
    // Icons count from 0, so index 2 is level 3.
    driver().tapAt(driver().worldCenterOf(levels->getIcons()[2]));
    ASSERT_TRUE(runUntilScreen("GameSence302", 3.0));
    EXPECT_EQ(GameSence302::id, 3);

    // Level 1 won again: the counter stays at 2.
    g = open(1);
    ASSERT_NE(g, nullptr);
    scoreAtLeast(g->getTargetScore());
    confirmWin();
    ASSERT_TRUE(g->isWon());
    EXPECT_EQ(driver().store()["finishGateId_game302"], "2");
}

TEST_F(Archery, ALeavingGameNoLongerTicks) {
    GameSence302* g = open(1);
    ASSERT_NE(g, nullptr);
    driver().advance(199.0);  // one second left
    effects();
    driver().tapAt(driver().worldCenterOf(g->getBackButton()));
    // Still ticking, the game would sound the clock and lose after one second and play the lost
    // result half a second later; 1.5 seconds reaches both.
    driver().advance(1.5);  // the old screen stays up for the fade
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"}) << "no tick, no lost result on the way out";
    EXPECT_EQ(driver().screenName(), "Game302GateSence");
}

TEST_F(Archery, BackLeavesOnceForTheLevelsPage) {
    GameSence302* g = open(3);
    ASSERT_NE(g, nullptr);
    // The first press sets the leaving flag; the second and the back key find it set and end
    // before any sound.
    driver().tapAt(driver().worldCenterOf(g->getBackButton()));
    driver().tapAt(driver().worldCenterOf(g->getBackButton()));
    driver().back();
    EXPECT_EQ(std::ranges::count(effects(), "ef_btn.mp3"), 1);
    ASSERT_TRUE(runUntilScreen("Game302GateSence", 3.0));
}
