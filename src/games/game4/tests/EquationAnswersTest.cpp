// Equation answers: a wrong answer is shown, then the child tries again; taps during the
// feedback are ignored; every level's result is a whole number from 1 to 9; the level
// dialog holds its twenty buttons in two rows.
#include <gtest/gtest.h>

#include "games/game4/GameSence4.h"
#include "tests/games_frame/FrameTestSupport.h"

class EquationAnswers : public FrameFixture {
protected:
    GameSence4* open(int level) {
        EXPECT_TRUE(show(GameSence4::createScene(level, false)));
        return layer<GameSence4>();
    }
    // Buttons are stored in the order 1 to 9, so number n sits at index n - 1.
    void tapNumber(GameSence4* g, int n) { tapNode(g->getAnswerButtons()[size_t(n - 1)]); }
};

TEST_F(EquationAnswers, AWrongAnswerIsShownThenTheChildMayTryAgain) {
    REQUIRE_ART();
    GameSence4* g = open(6);  // 2 - 1
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getResult(), 1);
    ASSERT_EQ(g->getAnswerButtons().size(), 9u);
    // Drops what was logged while the scene opened, so the counts below concern the taps alone.
    driver().takeLog();

    // The second round shows that the slot and the lock are really reset, not just that the first
    // try works.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        tapNumber(g, 5);
        EXPECT_EQ(g->getAnswerLabel()->getString(), "5");
        EXPECT_TRUE(g->getAnswerLabel()->isVisible());
        // During the 1.5 s of feedback no other button reacts, not even the right one.
        driver().advance(0.5);
        tapNumber(g, 1);
        EXPECT_EQ(g->getAnswerLabel()->getString(), "5");
        auto log = driver().takeLog();
        // One button sound for two taps: the tap on 1 arrived while the answer was locked.
        EXPECT_EQ(logged(log, "effect", "ef_gamebtn.mp3").size(), 1u);
        EXPECT_EQ(logged(log, "effect", "answer_wrong").size(), 1u);
        // Together with the 0.5 s above this makes 1.6 s, just past the 1.5 s blink.
        driver().advance(1.1);
        EXPECT_EQ(g->getAnswerLabel()->getString(), "?");
        EXPECT_FALSE(g->isAnswered());
        EXPECT_EQ(frame(), g);
    }
    // Tag 0 at z-order 1 is how showAnswerAnim() adds a wrong mark; a right one has tag 1.
    EXPECT_TRUE(driver().findNodes([](eng::Node* n) { return n->getTag() == 0 && n->getLocalZOrder() == 1; }).empty())
        << "the wrong marks are removed";

    tapNumber(g, 1);
    EXPECT_EQ(logged(driver().takeLog(), "effect", "answer_right").size(), 1u);
    // At 1.4 s the blink is still running, so the old level must be on screen; the change to level
    // 7 gets up to 1 s more.
    driver().advance(1.4);
    EXPECT_EQ(frame(), g);
    driver().runUntil([&] { return frame() && frame()->getLevel() == 7; }, 1.0);
    EXPECT_EQ(frame()->getLevel(), 7);
}

TEST_F(EquationAnswers, EveryLevelHasAWholeResultFromOneToNine) {
    // The results of the twenty equations; division is integer division.
    const int expected[20] = {2, 3, 5, 7, 7, 1, 3, 3, 3, 6, 1, 2, 4, 6, 9, 1, 2, 2, 4, 3};
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        GameSence4* g = open(level);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getResult(), expected[level - 1]);
        // Operations change every five levels: level 5 gives 4 / 5 + 1 = 1, level 6 gives 5 / 5 +
        // 1 = 2.
        EXPECT_EQ(g->getOperation(), (level - 1) / 5 + 1);
        EXPECT_EQ(g->getLevelLabel()->getString(), std::to_string(level) + " / 20");
    }
    EXPECT_EQ(GameSence4::calcuate(7, 4, 2), 3);
    EXPECT_EQ(GameSence4::calcuate(7, 4, 0), 0) << "a zero divisor must not crash";
}

TEST_F(FrameFixture, TheEquationsDialogHoldsTwentyButtonsInTwoRowsOfTen) {
    ASSERT_TRUE(show(GameSence4::createScene(1, false)));
    MiniGameFrame* f = frame();
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        eng::ui::Button* top = f->getLevelButton(n);
        eng::ui::Button* bottom = f->getLevelButton(n + 10);
        ASSERT_TRUE(top && bottom);
        // Positions are percentages, 8 points for one percent across and 4.8 up. Button 1 stands
        // at 24 percent, or 192 points, and button 10 at 78 percent, or 624; the rows are at 40
        // and 20 percent.
        EXPECT_FLOAT_EQ(top->getPositionX(), 8.0f * (24.0f + 6.0f * float(n - 1)));
        EXPECT_FLOAT_EQ(top->getPositionY(), 4.8f * 40.0f);
        EXPECT_FLOAT_EQ(bottom->getPositionX(), top->getPositionX());
        EXPECT_FLOAT_EQ(bottom->getPositionY(), 4.8f * 20.0f);
        EXPECT_EQ(bottom->getTag(), n + 10);
    }
}
