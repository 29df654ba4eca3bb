// Every concrete action. create() returns an autoreleased action (null on bad input).
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// The destination is absolute, and create gets no node, so start_ and delta_ cannot be known until
// startWithTarget supplies one.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* t) override; void update(float t) override;
    MoveTo* clone() const override; MoveTo* reverse() const override;
protected:
    Vec2 start_, end_, delta_;
};
// The offset given to create describes the whole movement without the node's position: a delta of
// (10, 0) leads from (5, 0) to (15, 0), and from (100, 0) to (110, 0).
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* t) override; void update(float t) override;
    MoveBy* clone() const override; MoveBy* reverse() const override;
protected:
    Vec2 start_, delta_, previous_;
};
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* t) override; void update(float t) override;
    JumpBy* clone() const override; JumpBy* reverse() const override;
protected:
    Vec2 start_, delta_, previous_;
    float height_ = 0; int jumps_ = 1;
};
// No update is declared here, so JumpBy's runs, and it can see just the JumpBy fields. The
// destination in end_ therefore has to become a delta_ when the action starts, once the node's
// position is known.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* t) override;
    JumpTo* clone() const override; JumpTo* reverse() const override;
protected:
    Vec2 end_;
};
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override; void update(float t) override;
    ScaleTo* clone() const override; ScaleTo* reverse() const override;
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};
// update and the start, end and delta fields come from ScaleTo, so the two classes share their
// interpolation and differ in what startWithTarget prepares. The create overloads declared here
// hide those of ScaleTo.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    ScaleBy* clone() const override; ScaleBy* reverse() const override;
};
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    static RotateTo* create(float duration, float angleX, float angleY);
    void startWithTarget(Node* t) override; void update(float t) override;
    RotateTo* clone() const override; RotateTo* reverse() const override;
protected:
    float dstX_ = 0, dstY_ = 0, startX_ = 0, startY_ = 0, diffX_ = 0, diffY_ = 0;
};
// The turn itself is given at creation as deltaX_ and deltaY_. RotateTo instead holds target
// angles, and its differences depend on the angles the node has at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    void startWithTarget(Node* t) override; void update(float t) override;
    RotateBy* clone() const override; RotateBy* reverse() const override;
protected:
    float deltaX_ = 0, deltaY_ = 0, startX_ = 0, startY_ = 0;
};
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    // stop is overridden here, unlike in the moves and fades, because a blink can be interrupted
    // while the node is hidden; originalVisible_ is the state to go back to.
    void startWithTarget(Node* t) override; void update(float t) override; void stop() override;
    Blink* clone() const override; Blink* reverse() const override;
protected:
    int blinks_ = 1; bool originalVisible_ = true;
};
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override; void update(float t) override;
    FadeTo* clone() const override; FadeTo* reverse() const override;
protected:
    // Opacity runs from 0 to 255. Although both ends are unsigned, to_ - from_ is computed as int,
    // so a fade from 255 to 0 has a difference of -255 and does not wrap.
    uint8_t from_ = 255, to_ = 255;
};
// Starting and updating are inherited unchanged from FadeTo. reverse is typed FadeTo because a
// covariant return type must be a complete class, and FadeOut is not yet defined at this point.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override; FadeTo* reverse() const override;
};
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override; FadeTo* reverse() const override;
};
class TintTo : public ActionInterval {
public:
    // There is no alpha argument, so a tint leaves opacity to FadeTo and the two can run side by
    // side in a Spawn.
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override; void update(float t) override;
    TintTo* clone() const override; TintTo* reverse() const override;
protected:
    Color3B from_, to_;
};
class BezierBy : public ActionInterval {
public:
    // controlPoint1, controlPoint2, endPosition relative to the start
    static BezierBy* create(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end);
    void startWithTarget(Node* t) override; void update(float t) override;
    BezierBy* clone() const override; BezierBy* reverse() const override;
protected:
    Vec2 c1_, c2_, end_, start_, previous_;
};
// The points as given stay in toC1_, toC2_ and toEnd_, while the inherited c1_, c2_ and end_ are
// relative to the start and are what BezierBy::update reads. Keeping both sets lets the action
// start again from another position. reverse is not redeclared, so BezierBy's runs and the result
// is typed BezierBy.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end);
    void startWithTarget(Node* t) override;
    BezierTo* clone() const override;
protected:
    Vec2 toC1_, toC2_, toEnd_;
};
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Progress changes nothing on the node; the action matters through its duration, which holds
    // back whatever follows it in a Sequence.
    void update(float) override {}
    DelayTime* clone() const override; DelayTime* reverse() const override;
};

// Runs actions one after another, handing leftover time to the next.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Lets callers write create(a, b, c) with mixed action types, since each pointer converts to
    // FiniteTimeAction* in the vector. The list needs no terminator, and a trailing nullptr does
    // not compile because A* cannot be deduced from it.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;
    // step receives elapsed time where update receives a fraction, which is what makes leftover
    // time possible to pass on. With actions of 0.3 s and 0.5 s, a first step of 0.4 s finishes
    // the first and puts the second 0.1 s in.
    void startWithTarget(Node* t) override; void step(float dt) override; void stop() override;
    bool isDone() const override;
    void update(float t) override;
    Sequence* clone() const override; Sequence* reverse() const override;
protected:
    // Destroying the vector drops the pointers but not the actions behind them, so letting go of
    // the children is a job for the destructor. The same holds for Spawn.
    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0; bool started_ = false;
};
// Runs actions at once; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    // Children of 1 s and 2.5 s make a spawn of 2.5 s, so the shorter one has already finished
    // during the last 1.5 s while the other still needs steps.
    void startWithTarget(Node* t) override; void step(float dt) override; void stop() override;
    bool isDone() const override;
    void update(float t) override;
    Spawn* clone() const override; Spawn* reverse() const override;
protected:
    std::vector<FiniteTimeAction*> actions_;
};
class Repeat : public ActionInterval {
public:
    // times is unsigned, so a negative count would convert to a huge one; check signed values
    // before passing them.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* t) override; void step(float dt) override; void stop() override;
    bool isDone() const override;
    void update(float t) override;
    Repeat* clone() const override; Repeat* reverse() const override;
protected:
    FiniteTimeAction* inner_ = nullptr; unsigned times_ = 1, done_ = 0;
};

// Eases the inner action's progress: t' = 1 - 2^(-10 t) (exactly 1 at t = 1).
class EaseExponentialOut : public ActionInterval {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    ~EaseExponentialOut() override;
    // By the formula, half the time already gives 1 - 2^-5 = 0.96875 of the progress. At t = 1 it
    // would give about 0.9990, so the end needs its own case for the inner action to finish
    // exactly.
    void startWithTarget(Node* t) override; void update(float t) override; void stop() override;
    EaseExponentialOut* clone() const override; ActionInterval* reverse() const override;
protected:
    ActionInterval* inner_ = nullptr;
};
class EaseSineInOut : public ActionInterval {
public:
    static EaseSineInOut* create(ActionInterval* action);
    ~EaseSineInOut() override;
    void startWithTarget(Node* t) override; void update(float t) override; void stop() override;
    // reverse promises just an ActionInterval, as in EaseExponentialOut, so callers cannot rely on
    // getting the same easing class back.
    EaseSineInOut* clone() const override; ActionInterval* reverse() const override;
protected:
    ActionInterval* inner_ = nullptr;
};

// Frame animation data: frames shown delayPerUnit seconds each, `loops` times.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops = 1);
    ~Animation() override;
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);  // via the texture cache
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    // This is the live list, not a copy: adding a frame while iterating over it can invalidate the
    // iterators. The pointers are lent, not handed over.
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    // Counts the loops as well: 4 frames at 0.1 s with 2 loops last 0.8 s. It is 0 without frames
    // or with a loop count of 0.
    float getDuration() const { return delay_ * frames_.size() * loops_; }

private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* t) override; void update(float t) override; void stop() override;
    Animate* clone() const override; Animate* reverse() const override;
    Animation* getAnimation() const { return animation_; }
protected:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    // -1 is no valid frame index, so frame 0 differs from it and counts as new on the first
    // update.
    int lastFrame_ = -1;
};

// Instant actions.
class Show : public ActionInstant {
public:
    static Show* create(); void update(float) override;
    // reverse is typed ActionInstant because Hide is defined further down and could not serve as a
    // covariant return type here.
    Show* clone() const override; ActionInstant* reverse() const override;
};
class Hide : public ActionInstant {
public:
    static Hide* create(); void update(float) override;
    Hide* clone() const override; ActionInstant* reverse() const override;
};
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create(); void update(float) override;
    ToggleVisibility* clone() const override;
};
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p); void update(float) override;
    Place* clone() const override;
private:
    Vec2 p_;
};
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped); void update(float) override;
    FlipX* clone() const override; FlipX* reverse() const override;
private:
    bool flipped_ = false;
};
class RemoveSelf : public ActionInstant {
public:
    // Calling create() without an argument asks for cleanup; pass false to remove the node without
    // it.
    static RemoveSelf* create(bool cleanup = true); void update(float) override;
    RemoveSelf* clone() const override;
private:
    bool cleanup_ = true;
};
class CallFunc : public ActionInstant {
public:
    // The function is held by value, so its captures live as long as the action. Pointers or
    // references among them must still be valid when the action runs, which may be long after
    // create.
    static CallFunc* create(std::function<void()> fn); void update(float) override;
    CallFunc* clone() const override;
private:
    std::function<void()> fn_;
};
class CallFuncN : public ActionInstant {
public:
    // Unlike CallFunc, the callback is handed a node, so one function can serve several targets
    // without capturing them.
    static CallFuncN* create(std::function<void(Node*)> fn); void update(float) override;
    CallFuncN* clone() const override;
private:
    std::function<void(Node*)> fn_;
};

}  // namespace eng
