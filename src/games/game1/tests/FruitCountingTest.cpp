// Fruit counting: counting voices, wrong buttons that stay marked, and leaving while the
// right answer's animation runs.
#include <gtest/gtest.h>

#include "games/game1/GameSence1.h"
#include "tests/games_frame/FrameTestSupport.h"

class FruitCounting : public FrameFixture {
protected:
    GameSence1* open(int level) {
        EXPECT_TRUE(show(GameSence1::createScene(level, false)));
        return layer<GameSence1>();
    }
    eng::Sprite* button(GameSence1* g, int number) {
        for (eng::Sprite* b : g->getAllNumberButtons())
            if (b->getTag() == number) return b;
        return nullptr;
    }
    // Marks beside the buttons: the right mark has tag 1, the wrong marks tag 0.
    size_t marks(int tag) {
        return driver().findNodes([tag](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && n->getLocalZOrder() == 1 && n->getTag() == tag && s->getParent() &&
                   dynamic_cast<GameSence1*>(s->getParent()) && s->getOpacity() == 255;
        }).size();
    }
};

TEST_F(FruitCounting, EachTappedFruitIsCountedAloudAndDropsAway) {
    REQUIRE_ART();
    GameSence1* g = open(6);  // seven pears
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getFruits().size(), 7u);
    driver().takeLog();
    const std::vector<eng::Sprite*> fruits = g->getFruits();
    for (eng::Sprite* f : fruits) tapNode(f);
    EXPECT_TRUE(g->getFruits().empty());
    EXPECT_EQ(g->getCountedFruits(), 7);
    const auto voices = logged(driver().takeLog(), "effect", "play n");
    ASSERT_EQ(voices.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(voices[size_t(i)], "play n" + std::to_string(i + 1) + ".mp3");

    // A counted fruit reacts no more, even while it is still falling.
    tapNode(fruits[0]);
    EXPECT_TRUE(logged(driver().takeLog(), "effect", "play n").empty());
    driver().advance(1.6);
    // Fallen fruits are removed; their faint shadows (z 1) stay where they lay.
    EXPECT_TRUE(driver().findNodes([g](eng::Node* n) { return n->getParent() == g && n->getLocalZOrder() == 2; }).empty());
    EXPECT_EQ(driver().findNodes([g](eng::Node* n) { return n->getParent() == g && n->getLocalZOrder() == 1 &&
                                                            n->getOpacity() == 125; }).size(),
              7u);
}

TEST_F(FruitCounting, TheSingleFruitOfLevelFiveSaysOneAndTheMiddleButtonIsRight) {
    REQUIRE_ART();
    GameSence1* g = open(5);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getFruits().size(), 1u);
    driver().takeLog();
    tapNode(g->getFruits().front());
    EXPECT_EQ(logged(driver().takeLog(), "effect", "play n"), std::vector<std::string>{"play n1.mp3"});
    ASSERT_EQ(g->getAllNumberButtons().size(), 3u);
    EXPECT_EQ(g->getAllNumberButtons()[1]->getTag(), 1);
    tapNode(g->getAllNumberButtons()[1]);
    EXPECT_TRUE(g->isAnswered());
    driver().runUntil([&] { return frame() && frame()->getLevel() == 6; }, 5.0);
    EXPECT_EQ(frame()->getLevel(), 6);
}

TEST_F(FruitCounting, TwoWrongTapsLeaveOnlyTheRightButtonAndTheirMarks) {
    REQUIRE_ART();
    GameSence1* g = open(1);  // three apples; buttons 3, 2, 4
    ASSERT_NE(g, nullptr);
    driver().takeLog();
    tapNode(button(g, 2));
    tapNode(button(g, 2));  // the same wrong button again: no second mark
    tapNode(button(g, 4));
    const auto log = driver().takeLog();
    EXPECT_EQ(logged(log, "effect", "answer_wrong").size(), 2u);
    ASSERT_EQ(g->getNumberButtons().size(), 1u);
    EXPECT_EQ(g->getNumberButtons().front()->getTag(), 3);
    EXPECT_FALSE(g->isAnswered());

    // The marks blink and move beside their buttons, then stay; the level goes on.
    driver().advance(3.5);
    EXPECT_EQ(frame(), g);
    EXPECT_EQ(marks(0), 2u);
    for (int n : {2, 4}) EXPECT_TRUE(button(g, n)->isVisible()) << n;
    EXPECT_EQ(g->getFruits().size(), 3u) << "counting is not required before answering";

    tapNode(button(g, 3));
    EXPECT_EQ(logged(driver().takeLog(), "effect", "answer_right").size(), 1u);
    // After the right answer the fruits are ignored.
    tapNode(g->getFruits().front());
    EXPECT_EQ(g->getCountedFruits(), 0);
    // About 3 s of the mark's animation, then the page turns to level 2.
    driver().advance(2.9);
    EXPECT_EQ(frame(), g);
    driver().runUntil([&] { return frame() && frame()->getLevel() == 2; }, 1.0);
    EXPECT_EQ(frame()->getLevel(), 2);
}

TEST_F(FruitCounting, LeavingDuringTheRightAnswerAnimationGoesToTheList) {
    REQUIRE_ART();
    GameSence1* g = open(4);
    ASSERT_NE(g, nullptr);
    tapNode(button(g, 4));
    ASSERT_TRUE(g->isAnswered());
    driver().advance(1.5);
    tapNode(g->getBackButton());
    driver().advance(6.0);  // well past the end of the mark's animation
    EXPECT_EQ(driver().screenName(), "GateSence");
    EXPECT_EQ(driver().store()["game1_need_visit_gateid"], "4");
}
