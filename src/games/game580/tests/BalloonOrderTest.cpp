// The balloon order stages: all-different numbers, a wrong balloon bouncing and staying,
// a quick double tap counting once, and both stages played through to the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Game580Support.h"
#include "games/game580/GameSence580_4_1.h"
#include "games/game580/GameSence580_4_2.h"

// Helpers that play a stage by looking at the balloons still visible, so the tests work with
// whatever numbers were drawn.
class BalloonOrder : public Game580Test {
protected:
    // The visible balloon that the stage wants next (smallest or largest number).
    eng::Sprite* nextBalloon(Game580OrderStage* stage, bool smallestFirst) {
        // Compares the tags, which carry the numbers. With 3, 8 and 12 visible it returns 3 for
        // smallest first and 12 otherwise, and null once none is visible, which ends the loop in
        // popAll.
        eng::Sprite* best = nullptr;
        for (eng::Sprite* b : stage->getBalloons()) {
            if (!b->isVisible()) continue;
            if (!best || (smallestFirst ? b->getTag() < best->getTag() : b->getTag() > best->getTag())) best = b;
        }
        return best;
    }
    // Relies on a right tap hiding its balloon; if one stayed visible, this loop would pick it
    // again and not end. The short advance lets each pop take effect before the next choice.
    void popAll(Game580OrderStage* stage, bool smallestFirst) {
        while (eng::Sprite* b = nextBalloon(stage, smallestFirst)) {
            tapNode(b);
            driver().advance(0.1);
        }
    }
};

TEST_F(BalloonOrder, NumbersAreAlwaysDifferentAndWithinOneToEighteen) {
    Game580OrderStage* stages[] = {open<GameSence580_4_1>(GameSence580_4_1::createScene(4)), nullptr};
    ASSERT_NE(stages[0], nullptr);
    EXPECT_EQ(stages[0]->getNumbers().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        // Balloon, label and number at the same index must agree, because the helpers choose by
        // tag while the child reads the label.
        EXPECT_EQ(stages[0]->getBalloons()[i]->getTag(), stages[0]->getNumbers()[i]);
        EXPECT_EQ(stages[0]->getLabels()[i]->getString(), std::to_string(stages[0]->getNumbers()[i]));
    }
    // Draws the numbers again many times on the same stage, as a single draw could be free of
    // duplicates by luck. A set drops duplicates, so equal sizes mean all numbers differ.
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        stages[0]->initNumArray();
        const std::vector<int>& numbers = stages[0]->getNumbers();
        ASSERT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << "seed " << seed;
        ASSERT_TRUE(std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 1 && n <= 18; }));
    }
    // From here only the second stage is used; the pointer to the first is not touched again.
    stages[1] = open<GameSence580_4_2>(GameSence580_4_2::createScene(4));
    ASSERT_NE(stages[1], nullptr);
    for (unsigned seed = 1; seed <= 400; ++seed) {
        std::srand(seed);
        stages[1]->initNumArray();
        const std::vector<int>& numbers = stages[1]->getNumbers();
        ASSERT_EQ(numbers.size(), 8u);
        ASSERT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 8u) << "seed " << seed;
    }
}

TEST_F(BalloonOrder, AWrongBalloonBouncesAndEveryBalloonStays) {
    for (bool smallestFirst : {true, false}) {
        SCOPED_TRACE(smallestFirst);
        // The two branches have different pointer types, so one is cast to the shared base to give
        // the conditional a common type.
        Game580OrderStage* stage =
            smallestFirst ? static_cast<Game580OrderStage*>(open<GameSence580_4_1>(GameSence580_4_1::createScene(4)))
                          : open<GameSence580_4_2>(GameSence580_4_2::createScene(4));
        ASSERT_NE(stage, nullptr);
        // Asking for the opposite order gives the balloon furthest from its turn, which is wrong
        // whatever numbers were drawn.
        eng::Sprite* wrong = nextBalloon(stage, !smallestFirst);  // the one wanted last
        tapNode(wrong);
        EXPECT_EQ(effects(), std::vector<std::string>{"game580_dongdongnaojingo.mp3"});
        EXPECT_GT(wrong->getNumberOfRunningActions(), 0u) << "it bounces";
        // Gives the bounce time to finish, so that the scale checked below is the resting one.
        driver().advance(0.5);
        for (const eng::Sprite* b : stage->getBalloons()) EXPECT_TRUE(b->isVisible());
        for (const eng::Label* l : stage->getLabels()) EXPECT_TRUE(l->isVisible());
        EXPECT_EQ(stage->getPoppedCount(), 0);
        EXPECT_NEAR(wrong->getScaleX(), 0.6f, 1e-4) << "back to its own size";
    }
}

TEST_F(BalloonOrder, ADoubleTapCountsOnceAndAPoppedPlaceDoesNothing) {
    GameSence580_4_1* stage = open<GameSence580_4_1>(GameSence580_4_1::createScene(4));
    ASSERT_NE(stage, nullptr);
    eng::Sprite* first = nextBalloon(stage, true);
    // The place is kept before the first tap, because the later taps must land there after the
    // balloon has gone.
    const eng::Vec2 at = driver().worldCenterOf(first);
    driver().tapAt(at);
    driver().tapAt(at);  // within the same frame
    driver().advance(0.3);
    EXPECT_EQ(stage->getPoppedCount(), 1);
    // A single pop sound shows that the second tap was neither counted nor taken as a wrong
    // choice. Reading the effects also empties the record, so the check at the end hears only the
    // third tap.
    EXPECT_EQ(effects(), std::vector<std::string>{"game580_boon.mp3"});
    EXPECT_FALSE(first->isVisible());
    // A label carries the same tag as its balloon, and as the numbers all differ, exactly one
    // label may be hidden.
    for (const eng::Label* l : stage->getLabels())
        EXPECT_EQ(l->isVisible(), l->getTag() != first->getTag()) << "only the popped number leaves, number "
                                                                   << l->getTag();
    driver().tapAt(at);
    driver().advance(0.2);
    EXPECT_EQ(stage->getPoppedCount(), 1);
    EXPECT_TRUE(effects().empty());
}

TEST_F(BalloonOrder, BothStagesPlayThroughAndHandOverByThemselves) {
    GameSence580_4_1* first = open<GameSence580_4_1>(GameSence580_4_1::createScene(4));
    ASSERT_NE(first, nullptr);
    popAll(first, true);
    EXPECT_TRUE(first->isAllPopped());
    EXPECT_EQ(first->getPoppedCount(), 7);
    driver().advance(0.2);
    EXPECT_TRUE(contains(effects(), "game580_nizhenbang.mp3"));
    // No tap is made here: the stage has to move on by itself within the time limit.
    ASSERT_TRUE(runUntilScreen("GameSence580_4_2", 3));
    GameSence580_4_2* second = layer<GameSence580_4_2>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(contains(effects(), "game580_ask4_2.mp3"));
    popAll(second, false);
    EXPECT_EQ(second->getPoppedCount(), 8);
    driver().advance(1.0);
    settle();
    // Only leaving both stages is checked, not which screen comes next.
    EXPECT_NE(driver().screenName(), "GameSence580_4_2");
    EXPECT_NE(driver().screenName(), "GameSence580_4_1");
    std::vector<std::string> heard = effects();
    // The record was emptied when the spoken question was checked, so this counts the button sound
    // of the second stage's way back alone.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ef_btn.mp3"), 1);
}

TEST_F(BalloonOrder, LeavingBeforeTheHandOverIsTheOnlySceneChange) {
    GameSence580_4_1* stage = open<GameSence580_4_1>(GameSence580_4_1::createScene(4));
    ASSERT_NE(stage, nullptr);
    popAll(stage, true);
    // Long enough for the finish to be under way, yet short of the change to stage 2.
    driver().advance(0.4);
    // Throws away the sounds of the popping, so the count at the end covers only the two back
    // presses.
    effects();
    driver().back();
    driver().back();  // a second press in the same frame
    // Waits as long as the play-through test allows for the hand-over, so a finish timer still
    // running would show itself.
    driver().advance(3.0);
    EXPECT_EQ(driver().screenName(), "Game580GateSence") << "the finish timer must not pull the child on";
    std::vector<std::string> heard = effects();
    // The second press must be ignored entirely, so its button sound may not be heard either.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "ef_btn.mp3"), 1);
}
