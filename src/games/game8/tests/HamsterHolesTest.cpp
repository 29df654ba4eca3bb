// Hamster holes: where and when hamsters come up, one hit per hamster, the score label,
// the pause while the level dialog is open, and the way through the levels.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "games/game8/GameSence8.h"
#include "games/game8/tests/HamsterHolesPlay.h"
#include "tests/games/GamesTestSupport.h"

class HamsterHoles : public GameTest {
protected:
    // Null until openLevel; it points into the level's scene, so it must not be used once that
    // scene has been replaced.
    GameSence8* game = nullptr;

    void openLevel(int level) {
        game = open<GameSence8>(GameSence8::createScene(level, false));
        ASSERT_NE(game, nullptr);
    }
    // Relies on the game's list being newest first; null when it is empty.
    eng::Sprite* newest() const { return game->getHamsters().empty() ? nullptr : game->getHamsters().front(); }
    eng::Sprite* upHamster() const { return hamster_holes::upHamster(game); }
    // Finds the hole by position, with a small tolerance for float rounding; 0 means the hamster
    // sits at no hole.
    int holeOf(const eng::Sprite* h) const {
        for (int hole = 1; hole <= 9; ++hole)
            if (h->getPosition().distance(game->holePosition(hole)) < 0.01f) return hole;
        return 0;
    }
    // Waits for the next hamster and hits it.
    bool hitNext() {
        return hamster_holes::hitNext(driver(), game,
                                      [&](eng::Sprite* h) { driver().tapAt(driver().worldCenterOf(h)); });
    }
    std::string scoreText() const { return game->getScoreLabel()->getString(); }
};

// Watches the front of the list frame by frame and notes hole and time whenever a new hamster
// appears there.
TEST_F(HamsterHoles, HamstersComeEveryOneAndAHalfSecondsNeverTwiceFromOneHole) {
    openLevel(1);
    std::vector<int> holes;
    std::vector<double> times;
    eng::Sprite* front = newest();
    int mostUp = 0;
    for (int i = 0; i < 40 * 60; ++i) {
        driver().frame();
        if (newest() != front) {
            front = newest();
            // Clearing hidden hamsters can change the front as well, even to null, so only one
            // that can be hit and is still moving counts as a spawn.
            if (front && front->getTag() == 1 && front->getNumberOfRunningActions() > 0) {
                holes.push_back(holeOf(front));
                times.push_back(driver().now());
            }
        }
        int up = 0;
        for (eng::Sprite* h : game->getHamsters()) up += h->isVisible();
        mostUp = std::max(mostUp, up);
    }
    // The 38 gaps between 39 spawns already cover 57 s of game time.
    ASSERT_GE(holes.size(), 39u);
    for (size_t i = 1; i < holes.size(); ++i) {
        EXPECT_NE(holes[i], holes[i - 1]) << "spawn " << i;
        EXPECT_NEAR(times[i] - times[i - 1], 1.5, 1e-6);
    }
    EXPECT_EQ(std::set<int>(holes.begin(), holes.end()).size(), 9u) << "every hole gets its turn";
    // A hamster from 1.5 s hides at 3.7 s; the next comes at 3.0 s and the one after at 4.5 s, so
    // two overlap but never three.
    EXPECT_EQ(mostUp, 2) << "a hamster stays 2.2 s, the next comes after 1.5 s";
    // Clearing at 5 s leaves the hamsters from 3.0 and 4.5 s, both still up. Those from 6.0, 7.5
    // and 9.0 s make five before the next clearing at 10 s.
    EXPECT_LE(game->getHamsters().size(), 5u) << "hidden hamsters are cleared every 5 s";
}

TEST_F(HamsterHoles, AHamsterCountsOnceAndAMissDoesNothing) {
    openLevel(1);
    EXPECT_EQ(scoreText(), "0 / 20");
    driver().runUntil([&] { return upHamster() != nullptr; }, 3);
    eng::Sprite* h = upHamster();
    ASSERT_NE(h, nullptr);
    // Reading the effects also empties the record, so the checks below see only sounds made from
    // here on.
    effects();
    driver().tap(50, 95);  // nowhere near a hole
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(game->getScore(), 0);

    const eng::Vec2 at = driver().worldCenterOf(h);
    driver().tapAt(at);
    driver().frame();
    driver().tapAt(at);  // still visible while it fades
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->getTag(), 0);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(scoreText(), "1 / 20");
    EXPECT_EQ(effects(), std::vector<std::string>{"n1.mp3"});
    // The hammer comes down beside it and the number floats up from it.
    auto floating = [&] {
        return driver().findNodes([&](eng::Node* n) {
            auto* l = dynamic_cast<eng::Label*>(n);
            return l && l->getParent() == game && l->getString() == "1";
        });
    };
    ASSERT_EQ(floating().size(), 1u);
    eng::Node* number = floating().front();
    // The number starts 30 points above the hamster and rises 40 points in a second, so one
    // frame's travel has to fit in the tolerance.
    EXPECT_NEAR(number->getPositionY(), h->getPositionY() + 30, 1.5);  // one frame on its way
    driver().advance(1.0);
    EXPECT_NEAR(number->getPositionY(), h->getPositionY() + 70, 0.5);
    // The half-second fade ends within these 0.6 s and the label is removed, so `number` must not
    // be used after this.
    driver().advance(0.6);
    EXPECT_TRUE(floating().empty()) << "the number removes itself";
}

TEST_F(HamsterHoles, NothingComesUpWhileTheLevelDialogIsOpen) {
    openLevel(2);
    driver().tapAt(driver().worldCenterOf(game->getSelectGateOpenButton()));
    ASSERT_TRUE(game->isSelectGateDialogVisible());
    // Four hamsters would be due in 6 s if the clock ran on.
    driver().advance(6);
    EXPECT_TRUE(game->getHamsters().empty());
    driver().tapAt(driver().worldCenterOf(game->getSelectGateCloseButton()));
    // The tick count was kept, so 1.5 s, or 15 ticks, passes exactly one multiple of 15 wherever
    // it had stopped.
    driver().advance(1.5);
    EXPECT_EQ(game->getHamsters().size(), 1u) << "the spawning clock picks up where it stopped";
}

// Plays the two levels that have a successor: the target stops the spawning, the cheer sounds, and
// the next level opens with its number stored.
TEST_F(HamsterHoles, ReachingTheTargetWinsTheLevel) {
    struct Case {
        int level, target;
        const char* start;
    };
    for (const Case& c : {Case{1, 20, "0 / 20"}, Case{2, 40, "0 / 40"}}) {
        SCOPED_TRACE(c.level);
        openLevel(c.level);
        EXPECT_EQ(scoreText(), c.start);
        for (int n = 1; n <= c.target; ++n) ASSERT_TRUE(hitNext()) << "hamster " << n;
        EXPECT_TRUE(game->isFinished());
        EXPECT_EQ(scoreText(), std::to_string(c.target) + " / " + std::to_string(c.target));
        const size_t up = game->getHamsters().size();
        // The win waits one second before it cheers, so the sound can be checked only after that.
        driver().advance(1.1);
        EXPECT_EQ(game->getHamsters().size(), up) << "no new hamsters once finished";
        auto sounds = effects();
        ASSERT_FALSE(sounds.empty());
        // Compares only the beginning of the name, so any ending after answer_right passes.
        EXPECT_EQ(sounds.back().rfind("answer_right", 0), 0u);
        // The next level is the same class, so a new layer is told from the old one by its
        // address.
        driver().runUntil([&] { return layer<GameSence8>() && layer<GameSence8>() != game; }, 3);
        ASSERT_NE(layer<GameSence8>(), nullptr);
        EXPECT_EQ(layer<GameSence8>()->getLevel(), c.level + 1);
        EXPECT_EQ(driver().store()["game8_need_visit_gateid"], std::to_string(c.level + 1));
        driver().advance(1.1);  // the page turn
    }
}

// With no fourth level to open, the win leads to the result dialog, whose main button goes back to
// the game list.
TEST_F(HamsterHoles, TheLastLevelEndsInTheResultDialog) {
    openLevel(3);
    EXPECT_EQ(scoreText(), "0 / 80");
    for (int n = 1; n <= 80; ++n) ASSERT_TRUE(hitNext()) << "hamster " << n;
    // One second before the cheer and two for the cheer itself, with a little to spare.
    driver().advance(3.1);
    EXPECT_TRUE(game->isResultShown());
    EXPECT_TRUE(contains(effects(), "result_success.mp3"));
    driver().tapAt(driver().worldCenterOf(game->getMainButton()));
    EXPECT_TRUE(runUntilScreen("GateSence", 3));
}
