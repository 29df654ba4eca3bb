// Number whack-a-mole played through the driver: which numbers come out of which holes,
// right and wrong hits, the win and what follows it, the finished-level counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "games/game663/Game663GameSence.h"
#include "games/game663/Game663GateSence.h"
#include "tests/games/GamesTestSupport.h"

// Plays the scene as a child would, by taps and passing time, and reads the outcome through its
// getters, the recorded effects and the store.
class WhackAMole : public GameTest {
protected:
    // Looked up afresh on each call, since a tap can replace the scene; it is null while another
    // kind of layer runs.
    Game663GameSence* game() { return dynamic_cast<Game663GameSence*>(driver().runningLayer()); }
    Game663GameSence* open(int level) { return GameTest::open<Game663GameSence>(Game663GameSence::createScene(level)); }
    // The next hamster to come out that shows `number` (any number when 0).
    eng::Sprite* nextHamster(int number, double maxSeconds = 30) {
        Game663GameSence* g = game();
        // Hamsters already out are marked as seen, so only one that appears after the call can be
        // returned; on a timeout the result is null.
        std::set<eng::Sprite*> before(g->getHamsters().begin(), g->getHamsters().end());
        eng::Sprite* found = nullptr;
        driver().runUntil(
            [&] {
                // Removed hamsters leave the list and a new one may reuse the address.
                std::erase_if(before, [&](eng::Sprite* h) {
                    return std::find(g->getHamsters().begin(), g->getHamsters().end(), h) == g->getHamsters().end();
                });
                for (eng::Sprite* h : g->getHamsters()) {
                    // The insert comes first on purpose: every newcomer is marked as seen, even
                    // one with the wrong number, and is looked at only once.
                    if (before.insert(h).second && h->isVisible() && (number == 0 || h->getTag() == number)) {
                        found = h;
                        return true;
                    }
                }
                return false;
            },
            maxSeconds);
        return found;
    }
    void whack(eng::Sprite* hamster) {
        ASSERT_NE(hamster, nullptr);
        driver().tapAt(driver().worldCenterOf(hamster));
    }
    // Hits right hamsters as they come until `hits` are counted.
    void hitRight(int hits) {
        Game663GameSence* g = game();
        // Ends even if the round is lost: no more hamsters spawn then, nextHamster times out with
        // null and the assertion leaves the helper. It leaves only the helper, so callers check
        // the win themselves.
        while (g->getHits() < hits) {
            eng::Sprite* h = nextHamster(Game663GameSence::id);
            ASSERT_NE(h, nullptr);
            // The short wait keeps the tap well inside the time a hamster is up, which is 0.64 s
            // even on level 9.
            driver().advance(0.05);
            whack(h);
        }
    }
};

TEST_F(WhackAMole, LevelOneShowsOnlyOnesAndTwosAndOneWrongHitLoses) {
    Game663GameSence* g = open(1);
    ASSERT_NE(g, nullptr);
    std::set<int> shown;
    // Nothing is tapped here, so the round goes on; thirty draws from two numbers make it very
    // unlikely that one is missing.
    for (int i = 0; i < 30; ++i) {
        eng::Sprite* h = nextHamster(0);
        ASSERT_NE(h, nullptr);
        shown.insert(h->getTag());
    }
    EXPECT_EQ(shown, (std::set<int>{1, 2}));
    // Reading the effects also empties the record, so the later count covers only the wrong hit.
    effects();
    eng::Sprite* two = nextHamster(2);
    driver().advance(0.05);
    whack(two);
    EXPECT_TRUE(g->isGameOver());
    EXPECT_FALSE(g->isWon());
    EXPECT_EQ(std::ranges::count(effects(), "game663_game_fail.mp3"), 1);
    // Five ticks of 0.1 s, just what the result countdown needs.
    driver().advance(0.5);
    ASSERT_NE(g->getRetryButton(), nullptr);
    EXPECT_EQ(g->getNextButton(), nullptr) << "losing never offers the next level";
    // The key is absent altogether, because only a win writes the counter.
    EXPECT_EQ(driver().store().count("finishGateId_game663"), 0u);
}

TEST_F(WhackAMole, HolesNeverRepeatAndTheFirstIsNeverHoleOne) {
    std::set<int> used;
    for (int level : {1, 9}) {
        SCOPED_TRACE(level);
        Game663GameSence* g = open(level);
        ASSERT_NE(g, nullptr);
        // Finds the hole by position, within one point to allow for rounding; 0 means the hamster
        // stands at none of them.
        auto holeOf = [&](eng::Sprite* h) {
            for (int hole = 1; hole <= 9; ++hole)
                if (h->getPosition().distance(g->hamsterPosition(hole)) < 1) return hole;
            return 0;
        };
        int previous = 1;  // the first hamster must not come out of hole 1 either
        for (int i = 0; i < 40; ++i) {
            eng::Sprite* h = nextHamster(0);
            ASSERT_NE(h, nullptr);
            const int hole = holeOf(h);
            ASSERT_NE(hole, 0);
            EXPECT_NE(hole, previous) << "hamster " << i;
            used.insert(hole);
            previous = hole;
        }
    }
    // Eighty hamsters over the two levels should have used each of the nine holes at least once.
    EXPECT_EQ(used.size(), 9u);
}

TEST_F(WhackAMole, AStruckHamsterTakesNoSecondHit) {
    Game663GameSence* g = open(1);
    ASSERT_NE(g, nullptr);
    eng::Sprite* one = nextHamster(1);
    driver().advance(0.05);
    whack(one);
    // The first tap set the tag to kStruck. Without that mark this tap would raise the count to 2
    // while the hamster is still visible.
    whack(one);  // still standing under the hammer
    EXPECT_EQ(g->getHits(), 1);
    EXPECT_FALSE(g->isGameOver()) << "neither a second hit nor a wrong one";
    EXPECT_EQ(g->getScoreLabel()->getString(), "1 / 10");
}

TEST_F(WhackAMole, TouchesAfterTheLastNeededHitKeepTheWin) {
    Game663GameSence* g = open(1);
    ASSERT_NE(g, nullptr);
    // Nine of the ten hits are made here, so the next right one wins.
    hitRight(g->getTargetHits() - 1);
    // The last hit while a wrong hamster is out too.
    eng::Sprite* one = nullptr;
    eng::Sprite* two = nullptr;
    driver().runUntil(
        [&] {
            // Both are cleared on each check, so the pair found is visible at the same moment.
            // Level 1 allows this, since a hamster is up for 2.4 s and a new one comes every 1.2
            // s.
            one = two = nullptr;
            for (eng::Sprite* h : g->getHamsters()) {
                if (!h->isVisible()) continue;
                if (h->getTag() == 1) one = h;
                if (h->getTag() == 2) two = h;
            }
            return one && two;
        },
        60);
    ASSERT_TRUE(one && two);
    effects();
    whack(one);
    EXPECT_TRUE(g->isGameOver());
    EXPECT_TRUE(g->isWon());
    EXPECT_EQ(driver().store()["finishGateId_game663"], "1");
    // A wrong number tapped after the win must not turn it into a loss; gameOver stops the touch
    // before the hamsters are searched.
    whack(two);
    EXPECT_TRUE(g->isWon());
    // The exact match proves that the second tap added neither a fail sound nor a second success
    // sound.
    EXPECT_EQ(effects(), std::vector<std::string>{"game663_game_success.mp3"});
    driver().advance(0.5);
    ASSERT_NE(g->getNextButton(), nullptr);
    driver().tapAt(driver().worldCenterOf(g->getNextButton()));
    ASSERT_TRUE(runUntilScreen("Game663GameSence", 3.0));
    EXPECT_EQ(Game663GameSence::id, 2);
    EXPECT_EQ(game()->getTargetHits(), 15);
}

// Level 9 is both the end of the list and the highest value the counter can take, so it covers the
// missing button and the replay rule together.
TEST_F(WhackAMole, WinningTheLastLevelOffersNoNextAndAReplayLowersNothing) {
    Game663GameSence* g = open(9);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getNumberMin(), 7);
    EXPECT_EQ(g->getNumberMax(), 9);
    hitRight(g->getTargetHits());
    ASSERT_TRUE(g->isWon());
    driver().advance(0.5);
    ASSERT_NE(g->getMainButton(), nullptr);
    EXPECT_EQ(g->getNextButton(), nullptr);
    EXPECT_EQ(driver().store()["finishGateId_game663"], "9");

    g = open(3);
    ASSERT_NE(g, nullptr);
    // Winning level 3 reports 3 to the counter, which has to keep the 9 already stored.
    hitRight(g->getTargetHits());
    ASSERT_TRUE(g->isWon());
    EXPECT_EQ(driver().store()["finishGateId_game663"], "9");
}

TEST_F(WhackAMole, AWonLevelUnlocksTheNextAfterARestart) {
    // Levels 1 to 3 count as won beforehand, so winning level 4 raises the counter to 4.
    setInt("finishGateId_game663", 3);
    Game663GameSence* g = open(4);
    ASSERT_NE(g, nullptr);
    hitRight(g->getTargetHits());
    ASSERT_TRUE(g->isWon());
    restartApp();
    ASSERT_TRUE(show(Game663GateSence::createScene(1, true)));
    auto* levels = dynamic_cast<Game663GateSence*>(driver().runningLayer());
    ASSERT_NE(levels, nullptr);
    // Four finished levels plus the open fifth carry labels. Icons count from 0, so index 4 is
    // level 5.
    EXPECT_EQ(levels->getLabels().size(), 5u);
    EXPECT_EQ(levels->getIcons()[4]->getNumberOfRunningActions(), 1u) << "level 5 is next and pulses";
    driver().tapAt(driver().worldCenterOf(levels->getIcons()[4]));
    ASSERT_TRUE(runUntilScreen("Game663GameSence", 3.0));
    EXPECT_EQ(Game663GameSence::id, 5);
}

TEST_F(WhackAMole, BackAndTheMainButtonReturnToTheLevels) {
    Game663GameSence* g = open(2);
    ASSERT_NE(g, nullptr);
    effects();
    driver().tapAt(driver().worldCenterOf(g->getBackButton()));
    // The back key arrives while the first exit is under way; the leaving flag swallows it, so the
    // button sound is heard once.
    driver().back();
    EXPECT_EQ(std::ranges::count(effects(), "ef_btn.mp3"), 1);
    ASSERT_TRUE(runUntilScreen("Game663GateSence", 3.0));

    g = open(2);
    ASSERT_NE(g, nullptr);
    // Level 2 asks for 2 and draws from 1 and 2, so a 1 loses the round and brings up the main
    // button.
    eng::Sprite* wrong = nextHamster(1);
    driver().advance(0.05);
    whack(wrong);
    driver().advance(0.5);
    ASSERT_NE(g->getMainButton(), nullptr);
    driver().tapAt(driver().worldCenterOf(g->getMainButton()));
    ASSERT_TRUE(runUntilScreen("Game663GateSence", 3.0));
}
