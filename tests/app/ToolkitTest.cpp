// The shared routines every screen inherits, and the time functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "common/DateUtils.h"
#include "common/SceneBase.h"
#include "engine/Engine.h"
#include "tests/support/AppFixture.h"
#include "tests/support/UtcZone.h"

TEST(RangeRandom, BothBoundsAreReachedAndNothingOutside) {
    // A fixed seed makes the std::rand sequence repeatable. With ten values and 2000 draws, each
    // is expected about 200 times, so a bound that never turns up points to the range arithmetic,
    // not to bad luck.
    std::srand(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = SceneBase::range_random(0, 9);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 9);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 10u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(SceneBase::range_random(5, 5), 5);
}

TEST(NoRepeatRandom, NeverReturnsThePreviousValue) {
    std::srand(11);
    // The starting value lies inside the range 1 to 4, so even the first draw has something to
    // avoid.
    int previous = 3;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = SceneBase::getNoRepeatRandonNum(previous, 1, 4);
        ASSERT_NE(n, previous);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 4);
        seen.insert(n);
        previous = n;
    }
    // Only the latest value is barred: all four must still turn up, so a value becomes available
    // again after the next draw.
    EXPECT_EQ(seen.size(), 4u);
    // Two values: it must alternate.
    EXPECT_EQ(SceneBase::getNoRepeatRandonNum(0, 0, 1), 1);
    // A range holding only the previous value cannot satisfy the caller; it returns
    // instead of spinning forever.
    EXPECT_EQ(SceneBase::getNoRepeatRandonNum(5, 5, 5), 5);
}

class LocalTimeUtc : public UtcZone {};

// The argument counts seconds, despite the name of the function: 1735689900 is 300 seconds past
// midnight UTC on 1 January 2025, hence "0:5". The expected texts hold only in UTC, which is why
// the fixture matters.
TEST_F(LocalTimeUtc, DateTimeTextHasNoZeroPadding) {
    struct Case {
        double epoch;
        const char* text;
    } cases[] = {
        {1735689900, "2025-1-1 0:5"},    // 00:05 on New Year's Day
        {1709629620, "2024-3-5 9:7"},    // 09:07
        {1735689599, "2024-12-31 23:59"},
        {1735689900.9, "2025-1-1 0:5"},  // the fraction does not round up
    };
    for (const Case& c : cases) EXPECT_EQ(DateUtils::getTimeStringByMills(c.epoch), c.text) << c.epoch;
}

class ToolkitScene : public AppFixture {
protected:
    SceneBase* showPlainLayer() {
        startToMenu();
        eng::Scene* scene = makeSceneWith<SceneBase>();
        EXPECT_TRUE(show(scene));
        // The cast gives null when another kind of layer is running, and the EXPECT above does not
        // stop the test, so callers must check the result before using it.
        return dynamic_cast<SceneBase*>(driver().runningLayer());
    }
};

TEST_F(ToolkitScene, NowIsWholeSecondsOfTheEngineClock) {
    startToMenu();
    driver().advance(0.6);
    double now = DateUtils::getMillSecond();
    EXPECT_EQ(now, static_cast<double>(static_cast<long long>(now)));
    double expected = driver().options().epochStart + driver().now();
    // Truncation puts the result in the interval from just above expected - 1 up to expected;
    // rounding up would break the first bound.
    EXPECT_LE(now, expected);
    EXPECT_GT(now, expected - 1.0);
}

TEST_F(ToolkitScene, MissingTextKeyGivesEmptyText) {
    SceneBase* layer = showPlainLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->text("no_such_text_key_anywhere"), "");
}

TEST_F(ToolkitScene, OneShotAnimationWithoutArtStillRunsAndRemovesItself) {
    SceneBase* layer = showPlainLayer();
    ASSERT_NE(layer, nullptr);
    eng::Sprite* sprite = layer->runAnimOnce("no_such_anim_", 3, 50, 50, 1.0f, 0.1f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    // This count includes the sprite, so its removal shows as one less. Counting children also
    // avoids touching the sprite pointer after it may have been freed.
    size_t before = layer->getChildrenCount();
    // Three frames of 0.1 s end at 0.3 s, between the checks at 0.2 s and 0.4 s.
    driver().advance(0.2);
    EXPECT_EQ(layer->getChildrenCount(), before) << "removed before its three frames were shown";
    driver().advance(0.2);
    EXPECT_EQ(layer->getChildrenCount(), before - 1);
}

TEST_F(ToolkitScene, RepeatForeverAnimationStays) {
    SceneBase* layer = showPlainLayer();
    ASSERT_NE(layer, nullptr);
    eng::Sprite* sprite = layer->runAnimRepeatForever("no_such_anim_", 2, 20, 20, 1.0f, 0.1f);
    ASSERT_NE(sprite, nullptr);
    driver().advance(2.0);
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(ToolkitScene, PulsesReturnToTheirScale) {
    SceneBase* layer = showPlainLayer();
    ASSERT_NE(layer, nullptr);
    eng::Node* popped = eng::Sprite::create();
    eng::Node* breathing = eng::Sprite::create();
    layer->addChild(popped);
    layer->addChild(breathing);
    // Set before the pulse starts, because the breath is relative to the node's own scale: 0.5
    // rises by a tenth to 0.55 and returns to 0.5 after 1.2 s.
    breathing->setScale(0.5f);
    // The node still has scale 1 here, so ending at 0.6 shows that the argument sets the resting
    // scale.
    layer->scaleOnce(popped, 0.6f);
    layer->scaleBigToSmallRepeat(breathing);
    driver().advance(0.6);
    EXPECT_NEAR(breathing->getScaleX(), 0.55f, 0.02f);  // top of the breath
    EXPECT_NEAR(popped->getScaleX(), 0.6f, 1e-3f);      // window factor 1 at 800 x 480, pop over
    driver().advance(0.6);
    EXPECT_NEAR(breathing->getScaleX(), 0.5f, 0.02f);
}
