// Memory cards: the look starts only when the second card has finished turning, taps
// while two cards are open are refused everywhere, matched and just-turned cards refuse.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "games/game5/GameSence5.h"
#include "tests/games_frame/FrameTestSupport.h"

class MemoryCards : public FrameFixture {
protected:
    GameSence5* open(int level) {
        EXPECT_TRUE(show(GameSence5::createScene(level, false)));
        return layer<GameSence5>();
    }
    // Two cards of different values, and the partner of the first.
    struct Pick {
        eng::Sprite* a;
        eng::Sprite* partnerOfA;
        eng::Sprite* other;
    };
    Pick pick(GameSence5* g) {
        Pick p{g->getCards()[0], nullptr, nullptr};
        for (eng::Sprite* c : g->getCards()) {
            if (c == p.a) continue;
            if (c->getTag() == p.a->getTag())
                p.partnerOfA = c;
            else if (!p.other)
                p.other = c;
        }
        return p;
    }
    static bool faceUp(eng::Sprite* c) {
        return c->getTexture() && c->getTexture()->getKey().find("game5_num") != std::string::npos;
    }
    size_t wrongs() { return logged(driver().takeLog(), "effect", "ef_wrong.mp3").size(); }
};

TEST_F(MemoryCards, EveryNumberLiesTwiceOnEachLevel) {
    const int counts[3] = {4, 8, 16};
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        GameSence5* g = open(level);
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->getCardCount(), counts[level - 1]);
        ASSERT_EQ(g->getCards().size(), size_t(counts[level - 1]));
        std::map<int, int> seen;
        for (eng::Sprite* c : g->getCards()) ++seen[c->getTag()];
        EXPECT_EQ(seen.size(), size_t(counts[level - 1] / 2));
        for (auto [value, n] : seen) EXPECT_EQ(n, 2) << "value " << value;
    }
}

TEST_F(MemoryCards, TheLookStartsWhenTheSecondCardHasFinishedTurning) {
    REQUIRE_ART();
    GameSence5* g = open(2);
    ASSERT_NE(g, nullptr);
    const Pick p = pick(g);
    tapNode(p.a);
    driver().advance(0.1);
    tapNode(p.other);  // the first card is still turning
    EXPECT_EQ(g->getOpenCount(), 2);
    // The second card is up 0.3 s after its tap; both then show for 1.2 s. Timed from the
    // first card they would already be turning back here.
    driver().advance(0.3 + 1.15);
    EXPECT_EQ(g->getOpenCount(), 2);
    for (eng::Sprite* c : {p.a, p.other}) {
        EXPECT_TRUE(faceUp(c));
        EXPECT_FLOAT_EQ(c->getRotationSkewY(), 180.0f);
    }
    driver().advance(0.1);
    EXPECT_LT(p.a->getRotationSkewY(), 180.0f) << "turning back";
    EXPECT_EQ(g->getOpenCount(), 2) << "taps are refused until both are down";
    driver().advance(0.3);
    EXPECT_EQ(g->getOpenCount(), 0);
    EXPECT_EQ(g->getMatchedCount(), 0);
    for (eng::Sprite* c : {p.a, p.other}) {
        EXPECT_TRUE(c->isVisible());
        EXPECT_FALSE(faceUp(c));
        EXPECT_FLOAT_EQ(c->getRotationSkewY(), 0.0f);
    }
}

TEST_F(MemoryCards, RefusedTapsChangeNothing) {
    REQUIRE_ART();
    GameSence5* g = open(2);
    ASSERT_NE(g, nullptr);
    const Pick p = pick(g);
    driver().takeLog();

    tapNode(p.a);
    driver().advance(0.5);
    tapNode(p.a);  // the card just turned up
    EXPECT_EQ(wrongs(), 1u);
    EXPECT_EQ(g->getOpenCount(), 1);

    tapNode(p.partnerOfA);
    driver().advance(0.5);
    // Two open: refused wherever the tap lands, on a card or on the bare table.
    tapNode(p.other);
    driver().tap(50, 40);
    EXPECT_EQ(wrongs(), 2u);
    EXPECT_FALSE(faceUp(p.other));

    driver().runUntil([&] { return g->getOpenCount() == 0; }, 2.0);
    EXPECT_EQ(g->getMatchedCount(), 2);
    EXPECT_FALSE(p.a->isVisible());
    EXPECT_EQ(logged(driver().takeLog(), "effect", "ef_right.mp3").size(), 1u);
    tapNode(p.partnerOfA);  // matched and gone
    EXPECT_EQ(wrongs(), 1u);
    EXPECT_EQ(g->getOpenCount(), 0);
}

namespace {
// Mean per-channel difference between two equal-sized window regions of a screenshot,
// given by their centres in window points (y up); `mirror` reads the second one mirrored.
double regionDifference(const std::string& png, eng::Vec2 a, eng::Vec2 b, int w, int h, bool mirror = false) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 256;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto px = [s](int x, int y) { return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4; };
    double sum = 0;
    long n = 0;
    for (int dy = -h / 2; dy < h / 2; ++dy)
        for (int dx = -w / 2; dx < w / 2; ++dx) {
            const int ax = int(a.x) + dx, ay = s->h - int(a.y) + dy;
            const int bx = int(b.x) + (mirror ? -dx - 1 : dx), by = s->h - int(b.y) + dy;
            if (ax < 0 || bx < 0 || ay < 0 || by < 0 || ax >= s->w || bx >= s->w || ay >= s->h || by >= s->h) continue;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(px(ax, ay)[c]) - int(px(bx, by)[c]));
            n += 3;
        }
    SDL_FreeSurface(s);
    return n ? sum / double(n) : 256;
}
}  // namespace

TEST_F(MemoryCards, TurnedCardsReadTheRightWayRound) {
    REQUIRE_ART();
    GameSence5* g = open(1);
    ASSERT_NE(g, nullptr);
    const Pick p = pick(g);
    const std::string shot = driver().dataDir() + "/cards.png";
    const eng::Rect box = p.a->getBoundingBox();
    const int w = int(box.size.width) - 4, h = int(box.size.height) - 4;

    tapNode(p.a);
    tapNode(p.other);
    driver().advance(0.4);
    ASSERT_TRUE(faceUp(p.a));
    // The same face drawn plainly beside the table: the turned card must match it.
    eng::Sprite* reference = eng::Sprite::create("game5_num" + std::to_string(p.a->getTag()) + ".png");
    ASSERT_NE(reference, nullptr);
    reference->setPosition(driver().percentToPoint(20, 55));
    reference->setScale(p.a->getScaleX(), p.a->getScaleY());
    g->addChild(reference);
    ASSERT_TRUE(driver().saveScreenshot(shot));
    // The turned card is resampled, so it is compared against both readings of the face.
    const double straight = regionDifference(shot, p.a->getPosition(), reference->getPosition(), w, h);
    const double mirrored = regionDifference(shot, p.a->getPosition(), reference->getPosition(), w, h, true);
    EXPECT_LT(straight, 0.6 * mirrored);
    reference->removeFromParent();

    // Turned back after the look, the back matches a card that was never turned.
    driver().advance(1.6);
    ASSERT_EQ(g->getOpenCount(), 0);
    ASSERT_TRUE(driver().saveScreenshot(shot));
    EXPECT_LT(regionDifference(shot, p.a->getPosition(), p.partnerOfA->getPosition(), w, h), 2.0);
}
