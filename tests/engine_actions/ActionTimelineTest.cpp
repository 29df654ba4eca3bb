// Action timelines stepped by hand: time hand-over between steps, composition,
// reversal, easing and nodes that remove themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"

using namespace eng;

namespace {

// Drives actions through a bare ActionManager with chosen time steps and compares the node's state
// with values worked out from the elapsed time. Most tests use a Stepper: run() attaches an action
// unpaused, then frames() or manager.update() moves time on. The last two tests manage their own
// nodes, because they need a parent or a sprite. Nodes are retained by hand and the autorelease
// pool is cleared at the end, so objects do not pile up from test to test.
struct Stepper {
    ActionManager manager;
    Node* node;
    Stepper() {
        node = Node::create();
        // Our own reference keeps the node usable for the whole test, whatever the pool or the
        // actions let go of.
        node->retain();
    }
    ~Stepper() {
        // The manager member is destroyed after this body has run, so its actions are dropped
        // while their target still exists.
        manager.removeAllActionsFromTarget(node);
        node->release();
        AutoreleasePool::getInstance()->clear();
    }
    void run(Action* a) { manager.addAction(a, node, false); }
    // Frames of dt until `seconds` have passed.
    void frames(double seconds, float dt = 0.025f) {
        // Rounds because the quotient can fall just short of a whole number: 0.3 / 0.025f is
        // slightly under 12, and truncating would lose a frame.
        int n = int(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) manager.update(dt);
    }
};

}  // namespace

TEST(ActionTimeline, SequenceHandsLeftoverTimeToTheNextStep) {
    Stepper s;
    s.run(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10))));
    // One step crosses the border between the moves: 0.1 s completes the first and the remaining
    // 0.05 s is half of the second, hence y = 5.
    s.manager.update(0.15f);
    EXPECT_NEAR(s.node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(s.node->getPositionY(), 5, 1e-4);  // the second move already ran 0.05 s
    s.manager.update(0.05f);
    EXPECT_NEAR(s.node->getPositionY(), 10, 1e-4);
    EXPECT_EQ(s.manager.getNumberOfRunningActionsInTarget(s.node), 0u);
}

TEST(ActionTimeline, ChainedStepsDoNotDriftWithTheFrameRate) {
    // Seven one-second steps, like the menu title falling letter by letter.
    for (float dt : {0.025f, 0.033f, 0.07f}) {
        Stepper s;
        double firedAt = -1, now = 0;
        std::vector<FiniteTimeAction*> steps;
        for (int i = 0; i < 7; ++i) steps.push_back(DelayTime::create(1.0f));
        // The call-back reads `now` by reference, and the loop advances it before updating, so it
        // records the end of the frame it fires in.
        steps.push_back(CallFunc::create([&] { firedAt = now; }));
        s.run(Sequence::create(steps));
        // The limit of 10 s ends the loop if the call-back never fires; firedAt then stays -1 and
        // the check below fails.
        while (firedAt < 0 && now < 10) {
            now += dt;
            s.manager.update(dt);
        }
        // Firing up to one frame late is allowed. Were the leftover lost at each step, 0.033 s
        // frames would need 31 per second-long delay, 217 in all, and end at 7.161 instead of
        // about 7.029.
        EXPECT_NEAR(firedAt, 7.0, dt + 1e-3) << "dt " << dt;
    }
}

TEST(ActionTimeline, SpawnLastsAsLongAsItsLongestAction) {
    Stepper s;
    auto* spawn = Spawn::create(MoveTo::create(1.0f, Vec2(100, 0)), ScaleTo::create(2.0f, 3.0f));
    // The duration is the longer of 1 s and 2 s, not their sum.
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.0f);
    s.run(spawn);
    s.frames(1.0);
    EXPECT_NEAR(s.node->getPositionX(), 100, 1e-3);
    // The scale is halfway from 1 to 3 when the shorter move has already ended.
    EXPECT_NEAR(s.node->getScaleX(), 2.0, 1e-2);
    s.frames(1.0);
    EXPECT_NEAR(s.node->getScaleY(), 3.0, 1e-4);
    EXPECT_EQ(s.manager.getNumberOfRunningActionsInTarget(s.node), 0u);
}

TEST(ActionTimeline, RepeatedPopWithReverseComesBackToTheStartScale) {
    Stepper s;
    s.node->setScale(0.5f, 0.75f);
    auto* pop = ScaleBy::create(0.05f, 1.2f);
    // One round lasts 0.1 s, up by 1.2 and back by the same factor: 0.5 to 0.6 to 0.5. An error in
    // the reverse would multiply over three rounds.
    s.run(Repeat::create(Sequence::create(pop, pop->reverse()), 3));
    s.manager.update(0.05f);
    EXPECT_NEAR(s.node->getScaleX(), 0.6, 1e-4);
    s.frames(0.3);
    EXPECT_NEAR(s.node->getScaleX(), 0.5, 1e-4);
    EXPECT_NEAR(s.node->getScaleY(), 0.75, 1e-4);
}

TEST(ActionTimeline, RepeatForeverKeepsTurning) {
    Stepper s;
    s.run(RepeatForever::create(RotateBy::create(2.0f, 180)));
    s.frames(5.0);
    // Five seconds are two and a half rounds of 180 degrees; the angle adds up to 450 and is not
    // wrapped at 360.
    EXPECT_NEAR(s.node->getRotation(), 450, 0.01);
    EXPECT_EQ(s.manager.getNumberOfRunningActionsInTarget(s.node), 1u);
}

TEST(ActionTimeline, ExponentialEaseOutIsFastFirstAndExactAtTheEnd) {
    Stepper s;
    s.run(EaseExponentialOut::create(MoveBy::create(1.0f, Vec2(0, -480))));
    s.frames(0.5);
    // The curve is 1 - 2^(-10t), so half the time already covers 0.96875 of the way, y = -465.
    EXPECT_NEAR(s.node->getPositionY(), -480 * (1 - std::pow(2.0, -5.0)), 0.05);
    s.frames(0.5);
    // At t = 1 the bare formula gives 1 - 2^-10, about half a unit short of -480, so the ease has
    // to land on the end value itself.
    EXPECT_FLOAT_EQ(s.node->getPositionY(), -480);
}

TEST(ActionTimeline, JumpLandsOnTheTargetAfterItsJumps) {
    Stepper s;
    s.node->setPosition(880, 48);
    s.run(JumpTo::create(8.0f, Vec2(-80, 48), 50, 16));
    // Sixteen jumps in 8 s take 0.5 s each. A quarter into a parabola of height 50 is 4 * 50 *
    // 0.25 * 0.75 = 37.5 up, clear of the 30 asked for.
    s.frames(0.125);  // a quarter of the first jump: above the line
    EXPECT_GT(s.node->getPositionY(), 48 + 30);
    s.frames(7.875);
    EXPECT_FLOAT_EQ(s.node->getPositionX(), -80);
    EXPECT_FLOAT_EQ(s.node->getPositionY(), 48);
}

TEST(ActionTimeline, BlinkAndVisibilityInstants) {
    Stepper s;
    s.run(Sequence::create(Blink::create(1.0f, 2), Hide::create()));
    bool sawHidden = false;
    // 39 frames make 0.975 s, short of the blink's end, so a hidden node seen here is the blink's
    // work and not that of Hide.
    for (int i = 0; i < 39; ++i) {
        s.manager.update(0.025f);
        if (!s.node->isVisible()) sawHidden = true;
    }
    EXPECT_TRUE(sawHidden);
    s.frames(0.1);
    EXPECT_FALSE(s.node->isVisible());  // blink restored visibility, then Hide ran
}

TEST(ActionTimeline, FadeAndReverse) {
    Stepper s;
    auto* out = FadeOut::create(0.4f);
    s.run(Sequence::create(out, out->reverse()));
    s.frames(0.2);
    EXPECT_NEAR(s.node->getOpacity(), 128, 2);
    s.frames(0.2);
    EXPECT_EQ(s.node->getOpacity(), 0);
    s.frames(0.4);
    EXPECT_EQ(s.node->getOpacity(), 255);
}

TEST(ActionTimeline, NodeRemovedByItsOwnActionIsNotUsedAfterwards) {
    ActionManager manager;
    Node* parent = Node::create();
    parent->retain();
    Node* child = Node::create();
    parent->addChild(child);
    int after = 0;
    manager.addAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(),
                                       CallFuncN::create([&](Node* n) { after += n != nullptr; })),
                      child, false);
    // The delay is over after two frames; the two instants take no time, so four frames leave room
    // for the whole sequence to finish.
    for (int i = 0; i < 4; ++i) manager.update(0.025f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(after, 1);  // the call-back after the removal still saw a live node
    EXPECT_EQ(manager.getNumberOfRunningActionsInTarget(child), 0u);  // pointer compare only
    parent->release();
    AutoreleasePool::getInstance()->clear();
}

TEST(ActionTimeline, FrameAnimationShowsEachFrameAndCanRestoreTheFirst) {
    ActionManager manager;
    Sprite* sprite = Sprite::create();
    sprite->retain();
    std::vector<SpriteFrame*> frames;
    // The rectangle's x is the frame's number, which lets the checks tell the frames apart without
    // a texture.
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::createWithTexture(nullptr, Rect(float(i), 0, 1, 1)));
    sprite->setSpriteFrame(frames[0]);
    Animation* anim = Animation::createWithSpriteFrames(frames, 0.1f, 1);
    anim->setRestoreOriginalFrame(true);
    manager.addAction(Animate::create(anim), sprite, false);
    // At 0.1 s per frame, 0.15 s falls in the second frame, 0.25 s in the third, and 0.35 s is
    // past the 0.3 s end.
    manager.update(0.15f);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 1);
    manager.update(0.1f);
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 2);
    manager.update(0.1f);  // finished: the first frame is back
    EXPECT_FLOAT_EQ(sprite->getTextureRect().origin.x, 0);
    sprite->release();
    AutoreleasePool::getInstance()->clear();
}
