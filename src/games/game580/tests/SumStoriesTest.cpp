// The sum stories: the numbering of the 45 sums, the story's steps at their ticks, the
// arrows wrapping round, and leaving mid-story back to the list centred on the sum.
#include <gtest/gtest.h>

#include "Game580Support.h"
#include "games/game580/Game580Sums.h"
#include "games/game580/GameSence580_3.h"
#include "games/game580/GameSence580_3_gate.h"

// Follows a sum from its number to its story and back to the list. sumPair() turns the number into
// two addends, the story scene plays its steps by a tick counter, and both scenes agree on the sum
// through game580_3_itemNo in the store. The tests pack a pair into one figure, a * 10 + b, which
// is clear because both addends stay within 1..9. An arrow or the way back replaces the scene, so
// the layer pointer must be fetched again afterwards.
class SumStories : public Game580Test {
protected:
    // Sums count from 1 and list items from 0, hence the minus one. The result is in window
    // coordinates, where 400 is the middle of the width.
    float itemCentreX(GameSence580_3_gate* list, int sum) {
        return driver().worldCenterOf(list->getListView()->getItem(sum - 1)).x;
    }
};

// A pair a, b with a not above b has the number b * (b - 1) / 2 + a. For 8 + 9 that is 36 + 8 =
// 44, and the last sum, 9 + 9, is 36 + 9 = 45.
TEST_F(SumStories, SumsAreNumberedBySecondNumberThenFirst) {
    struct Case { int number, a, b; };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 2}, Case{4, 1, 3}, Case{10, 4, 4},
                          Case{44, 8, 9}, Case{45, 9, 9}}) {
        SCOPED_TRACE(c.number);
        int a = 0, b = 0;
        ASSERT_TRUE(game580::sumPair(c.number, a, b));
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
    for (int outside : {0, 46, -1}) {
        // Start values that differ from each other, so that a failed call which writes to either
        // one is noticed.
        int a = 3, b = 7;
        EXPECT_FALSE(game580::sumPair(outside, a, b));
        EXPECT_EQ(a * 10 + b, 37) << "keeps the previous pair";
    }
}

TEST_F(SumStories, TheStoryTellsEachStepAtItsTickWhateverTheSwitchSays) {
    // The switch is off, yet each step below expects its voice: in a story the voices are the
    // content and do not follow the switch.
    GameUtil::isEffectOpen = false;
    GameSence580_3* story = open<GameSence580_3>(GameSence580_3::createScene(3, 45));
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(driver().store()["game580_3_itemNo"], "45");
    EXPECT_EQ(story->getA() * 10 + story->getB(), 99);

    // The balloon counts are those after the step: the first row comes with the first number, the
    // second row with the second number, and the signs and the total add none.
    struct Step { int tick; const char* voice; int label; const char* text; size_t balloonsA, balloonsB; };
    const Step steps[] = {
        {14, "game580_9.mp3", 1, "9", 9, 0},       {29, "game580_jiashang.mp3", 2, "+", 9, 0},
        {44, "game580_9.mp3", 3, "9", 9, 9},       {59, "game580_dengyu.mp3", 4, "=", 9, 9},
        {74, "game580_18.mp3", 5, "18", 9, 9},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tick);
        // Stops when the counter reads the step's tick, where all must still be silent; one tick
        // later the voice is there. For the first step that means silence at 14 and the voice at
        // 15.
        driver().runUntil([&] { return story->getTick() > s.tick - 1; }, 10);
        EXPECT_TRUE(effects().empty()) << "nothing before its tick";
        driver().runUntil([&] { return story->getTick() > s.tick; }, 1);
        EXPECT_EQ(effects(), std::vector<std::string>{s.voice});
        EXPECT_EQ(story->getLabel(s.label)->getString(), s.text);
        EXPECT_GT(story->getLabel(s.label)->getNumberOfRunningActions(), 0u) << "the new step blinks";
        // The first label has none before it.
        if (s.label > 1) {
            EXPECT_EQ(story->getLabel(s.label - 1)->getNumberOfRunningActions(), 0u) << "the step before settles";
            // A blink stopped in its dark half would leave the label hidden, so having no running
            // action is not enough.
            EXPECT_TRUE(story->getLabel(s.label - 1)->isVisible());
        }
        EXPECT_EQ(story->getBalloonsA().size(), s.balloonsA);
        EXPECT_EQ(story->getBalloonsB().size(), s.balloonsB);
    }
    // Gives the last step time to finish, so that what is checked next is the picture the child is
    // left with.
    driver().advance(2.0);
    for (int n = 1; n <= 5; ++n) EXPECT_TRUE(story->getLabel(n)->isVisible());
    for (const eng::Sprite* b : story->getBalloonsA()) EXPECT_TRUE(b->isVisible() && b->getNumberOfRunningActions() == 0);
    for (const eng::Sprite* b : story->getBalloonsB()) EXPECT_TRUE(b->isVisible() && b->getNumberOfRunningActions() == 0);
    // The second row of nine runs from 10 % to 90 % of the width.
    EXPECT_NEAR(story->getBalloonsB().front()->getPositionX(), 80, 1);
    // The window is 800 wide, so 10 % is 80 and 90 % is 720.
    EXPECT_NEAR(story->getBalloonsB().back()->getPositionX(), 720, 1);
}

TEST_F(SumStories, ArrowsWrapFromTheLastSumToTheFirstAndBack) {
    GameSence580_3* story = open<GameSence580_3>(GameSence580_3::createScene(3, 45));
    ASSERT_NE(story, nullptr);
    tapNode(story->getNextArrow());
    settle();
    // The arrow put a new scene in place, so the old pointer must not be used any more.
    story = layer<GameSence580_3>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(GameSence580_3::gate, 1);
    // 11 stands for 1 + 1, the first sum.
    EXPECT_EQ(story->getA() * 10 + story->getB(), 11);

    tapNode(story->getPrevArrow());
    settle();
    story = layer<GameSence580_3>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(GameSence580_3::gate, 45);
    // Opening a story stores its number, also when it was reached by wrapping round.
    EXPECT_EQ(driver().store()["game580_3_itemNo"], "45");
}

TEST_F(SumStories, LeavingMidStoryStopsItAndTheListCentresOnTheSum) {
    GameSence580_3_gate* list = open<GameSence580_3_gate>(GameSence580_3_gate::createScene(3, 20));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), 45u);
    // Sum 20 lies far enough from both ends of the list to be scrolled to the middle.
    EXPECT_NEAR(itemCentreX(list, 20), 400, 1);
    driver().tapAt(driver().worldCenterOf(list->getListView()->getItem(19)));
    ASSERT_TRUE(runUntilScreen("GameSence580_3"));
    GameSence580_3* story = layer<GameSence580_3>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->getA() * 10 + story->getB(), 56) << "sum 20 is 5 + 6";

    // Past the plus sign at tick 29 and before the second number at tick 44, so a clock that ran
    // on would soon say the 6.
    driver().runUntil([&] { return story->getTick() > 40; }, 10);
    const int tickWhenLeft = story->getTick();
    // Throws away the sounds of the first steps; what is read later was made after leaving.
    effects();
    driver().back();
    driver().advance(0.5);  // the old story is still drawn under the transition
    // The old story may be read only while the transition still draws it, so this check has to
    // come before the wait for the list.
    EXPECT_EQ(story->getTick(), tickWhenLeft) << "the clock stopped";
    ASSERT_TRUE(runUntilScreen("GameSence580_3_gate"));
    std::vector<std::string> heard = effects();
    EXPECT_FALSE(contains(heard, "game580_6.mp3")) << "the second number is never said";
    list = layer<GameSence580_3_gate>();
    ASSERT_NE(list, nullptr);
    EXPECT_NEAR(itemCentreX(list, 20), 400, 1);
    EXPECT_EQ(driver().store()["game580_3_itemNo"], "20");
}

TEST_F(SumStories, AStoredSumOutsideTheListOpensTheFirst) {
    // The neighbours just outside 1..45 and two values far off, one on each side.
    for (int stored : {0, 46, -7, 1000}) {
        SCOPED_TRACE(stored);
        GameSence580_3_gate* list = open<GameSence580_3_gate>(GameSence580_3_gate::createScene(3, stored));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GameSence580_3_gate::itemNo, 1);
        // The first item has nothing to its left to scroll in, so it cannot reach the middle at
        // 400.
        EXPECT_LT(itemCentreX(list, 1), 400) << "the first sum at the left edge";
        GameSence580_3* story = open<GameSence580_3>(GameSence580_3::createScene(3, stored));
        ASSERT_NE(story, nullptr);
        EXPECT_EQ(story->getA() * 10 + story->getB(), 11);
        // The story writes back the number it really opened, so the store is within the range
        // again.
        EXPECT_EQ(driver().store()["game580_3_itemNo"], "1");
    }
}
