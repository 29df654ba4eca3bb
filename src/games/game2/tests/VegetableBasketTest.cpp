// Vegetable basket: nothing reacts before the buyer has spoken; right-kind taps after the
// quota are refused; the level ends when the last accepted vegetable lands.
#include <gtest/gtest.h>

#include "games/game2/GameSence2.h"
#include "tests/games_frame/FrameTestSupport.h"

class VegetableBasket : public FrameFixture {
protected:
    GameSence2* open(int level) {
        EXPECT_TRUE(show(GameSence2::createScene(level, false)));
        return layer<GameSence2>();
    }
    std::vector<eng::Sprite*> ofKind(GameSence2* g, int kind) {
        std::vector<eng::Sprite*> out;
        for (eng::Sprite* v : g->getStall())
            if (v->getTag() == kind) out.push_back(v);
        return out;
    }
};

TEST_F(VegetableBasket, TapsBeforeTheBuyerHasSpokenAreIgnored) {
    REQUIRE_ART();
    GameSence2* g = open(1);
    ASSERT_NE(g, nullptr);
    driver().takeLog();
    const auto cabbages = ofKind(g, 1);
    ASSERT_EQ(cabbages.size(), 6u);
    driver().advance(1.0);
    tapNode(cabbages[0]);
    tapNode(ofKind(g, 2)[0]);
    EXPECT_EQ(g->getTapCount(), 0);
    EXPECT_TRUE(logged(driver().takeLog(), "effect").empty()) << "not even the wrong-tap sound";

    driver().runUntil([&] { return g->isTouchReady(); }, 3.0);
    EXPECT_EQ(logged(driver().takeLog(), "effect", "game2_saybuy.mp3").size(), 1u);
    tapNode(cabbages[0]);
    EXPECT_EQ(g->getTapCount(), 1);
    EXPECT_EQ(logged(driver().takeLog(), "effect", "play n1.mp3").size(), 1u);
}

TEST_F(VegetableBasket, TapsAfterTheQuotaAreRefusedAndTheLastLandingEndsTheLevel) {
    REQUIRE_ART();
    GameSence2* g = open(2);  // two carrots wanted, four on the stall
    ASSERT_NE(g, nullptr);
    driver().runUntil([&] { return g->isTouchReady(); }, 3.0);
    const auto carrots = ofKind(g, 2);
    ASSERT_EQ(carrots.size(), 4u);
    driver().takeLog();

    tapNode(carrots[0]);
    tapNode(carrots[0]);  // its place again: it has left the tappable list
    tapNode(carrots[1]);
    eng::Texture2D* two = g->getCounterImage()->getTexture();
    tapNode(carrots[2]);  // the quota is reached while two are still in the air
    tapNode(ofKind(g, 1)[0]);  // a cabbage
    auto log = driver().takeLog();
    EXPECT_EQ(logged(log, "effect", "play n"), (std::vector<std::string>{"play n1.mp3", "play n2.mp3"}));
    EXPECT_EQ(logged(log, "effect", "ef_wrong.mp3").size(), 2u);
    EXPECT_EQ(g->getCounterImage()->getTexture(), two) << "the counter stays at the quota";
    EXPECT_EQ(g->getTouchables().size(), 8u) << "refused vegetables stay on the stall";
    EXPECT_EQ(g->getTapCount(), 3);

    // Both jumps take 1.5 s; the praise comes with the second landing, the next level 2 s later.
    driver().advance(1.6);
    EXPECT_EQ(g->getLandedCount(), 2);
    log = driver().takeLog();
    EXPECT_EQ(logged(log, "effect", "ef_gamebtn.mp3").size(), 2u);
    EXPECT_EQ(logged(log, "effect", "answer_right").size(), 1u);
    driver().advance(1.8);
    EXPECT_EQ(frame(), g);
    driver().runUntil([&] { return frame() && frame()->getLevel() == 3; }, 1.0);
    EXPECT_EQ(frame()->getLevel(), 3);
}

TEST_F(VegetableBasket, TheFirstLandingOfTwoIsNoWin) {
    REQUIRE_ART();
    GameSence2* g = open(2);  // two carrots wanted
    ASSERT_NE(g, nullptr);
    driver().runUntil([&] { return g->isTouchReady(); }, 3.0);
    const auto carrots = ofKind(g, 2);
    ASSERT_GE(carrots.size(), 2u);
    driver().takeLog();
    tapNode(carrots[0]);
    driver().advance(2.0);  // landed long since
    EXPECT_EQ(g->getLandedCount(), 1);
    EXPECT_TRUE(logged(driver().takeLog(), "effect", "answer_right").empty()) << "no praise yet";
    driver().advance(2.5);
    EXPECT_EQ(frame(), g) << "still the same level";
    tapNode(carrots[1]);
    driver().runUntil([&] { return frame() && frame()->getLevel() == 3; }, 5.0);
    EXPECT_EQ(frame()->getLevel(), 3);
}

TEST_F(VegetableBasket, LevelFourNeedsAllSevenCabbages) {
    REQUIRE_ART();
    GameSence2* g = open(4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getWantedType(), 1);
    EXPECT_EQ(g->getWantedQuantity(), 7);
    EXPECT_EQ(ofKind(g, 1).size(), 7u);
    winLevel();
    EXPECT_EQ(g->getTouchables().size(), 3u);
    driver().runUntil([&] { return frame() && frame()->getLevel() == 5; }, 6.0);
    EXPECT_EQ(frame()->getLevel(), 5);
}
