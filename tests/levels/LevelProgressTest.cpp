// The finished-level counters of the paged games: read clamped, raised by a win, never
// lowered; and the page of the list that holds the next level to play.
#include <gtest/gtest.h>

#include <string>

#include "common/LevelProgress.h"
#include "tests/support/AppFixture.h"

class LevelProgressTest : public AppFixture {
protected:
    void SetUp() override { startToMenu(); }
};

TEST_F(LevelProgressTest, AStoredCounterOutsideTheLevelsReadsAsTheNearestEnd) {
    struct Case {
        const char* stored;  // null: nothing stored
        int levels;
        int expected;
    } cases[] = {
        {nullptr, 5, 0}, {"0", 5, 0},          {"3", 5, 3},           {"5", 5, 5},  {"6", 5, 5},
        {"-4", 5, 0},    {"2147483647", 9, 9}, {"-2147483648", 9, 0}, {"12", 9, 9},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        const std::string game = "game" + std::to_string(++n);  // a key of its own per case
        if (c.stored) setInt("finishGateId_" + game, std::stoi(c.stored));
        EXPECT_EQ(LevelProgress::finished(game, c.levels), c.expected);
    }
}

TEST_F(LevelProgressTest, AWinRaisesTheCounterAndNeverLowersIt) {
    struct Case {
        int before;  // stored before the win
        int won;
        int after;  // stored afterwards
    } cases[] = {
        {0, 1, 1},  {2, 3, 3}, {2, 5, 5},  // a win above the counter raises it, also past a gap
        {3, 1, 3},  {3, 3, 3},             // replaying an earlier level keeps the later ones open
        {-7, 1, 1},                        // a damaged negative counter is raised by the first win
        {4, 6, 4},  {4, 0, 4},             // no such level: nothing stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.won);
        setInt("finishGateId_game663", c.before);
        LevelProgress::raiseFinished("game663", 5, c.won);
        EXPECT_EQ(driver().store()["finishGateId_game663"], std::to_string(c.after));
    }
    // A damaged counter above the levels reads as all won; a win leaves it as stored.
    setInt("finishGateId_game663", 40);
    EXPECT_EQ(LevelProgress::raiseFinished("game663", 9, 2), 9);
    EXPECT_EQ(driver().store()["finishGateId_game663"], "40");
}

TEST(LevelProgressPage, TheListOpensAtThePageOfTheNextLevel) {
    struct Case {
        int finished, perPage, levels, page;
    } cases[] = {
        {0, 5, 5, 1}, {4, 5, 5, 1}, {5, 5, 5, 1},  // one page; all won opens the first
        {8, 9, 9, 1}, {9, 9, 9, 1}, {9, 10, 20, 1}, {10, 10, 20, 2}, {19, 10, 20, 2}, {20, 10, 20, 1}, {-3, 5, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finished << " of " << c.levels << " by " << c.perPage);
        EXPECT_EQ(LevelProgress::pageOfNextLevel(c.finished, c.perPage, c.levels), c.page);
    }
}
