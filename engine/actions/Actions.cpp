/*
 * Animates nodes: intervals spread a change over a duration, instants apply it in one go. The
 * create functions set the parameters and hand back autoreleased objects, so whoever wants to keep
 * one must retain it. For the simple intervals, startWithTarget captures the node's state and
 * update(t) writes a state computed from that capture and the progress t. Sequence, Spawn and
 * Repeat override step instead and pass seconds on to their children; their update turns progress
 * back into seconds, which is how they work inside an ease. The eases hand a bent progress to the
 * update of the action they hold. Containers and eases retain what they hold and release it in
 * their destructors.
 */
#include "engine/actions/Actions.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"

namespace eng {

namespace {

// Last part of creation for the interval actions. A null action passes through, so callers can
// hand over the result of a nothrow new without checking it first. The reference from new goes to
// the autorelease pool.
template <class T>
T* finish(T* action, float duration) {
    if (!action) return nullptr;
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

// Allocates an interval action, lets `set` fill its parameters, then initialises it.
template <class T, class Set>
T* build(float duration, Set&& set) {
    // A failed allocation yields null instead of an exception, and both the call to set and finish
    // cope with that. The parameters are in place before initWithDuration runs.
    T* action = new (std::nothrow) T();
    if (action) set(action);
    return finish(action, duration);
}

// Counterpart of build for instants: there is no duration to pass, and callers fill in parameters
// afterwards, once they have checked the result for null.
template <class T>
T* makeInstant() {
    T* a = new (std::nothrow) T();
    if (a) a->autorelease();
    return a;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// ---- moves ------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return build<MoveTo>(duration, [&](MoveTo* a) { a->end_ = position; });
}
// The distance is worked out here and not in create, because it depends on where the node stands
// when the move begins. From (10, 0) to an end of (50, 0) delta_ is (40, 0), and update(0.5) puts
// the node at (30, 0). A second start measures afresh.
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    delta_ = end_ - start_;
}
// Writes an absolute position, so a change made by someone else during the move is overwritten on
// the next update, unlike in MoveBy.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}
MoveTo* MoveTo::clone() const { return MoveTo::create(duration_, end_); }
// The place to return to is not known before the move has started, so there is no reverse.
// Sequence, Spawn and Repeat pass this null on from their own reverse.
MoveTo* MoveTo::reverse() const { return nullptr; }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return build<MoveBy>(duration, [&](MoveBy* a) { a->delta_ = delta; });
}
// previous_ holds the position this action wrote last; at the start that is simply where the node
// is.
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves stack: a change made to the position by someone else during the move is kept.
    Vec2 current = target_->getPosition();
    // Whatever differs from our last write came from elsewhere, and it is moved into start_. With
    // a delta of 100 from 0, update(0.5) writes 50; if another action then shifts the node to 60,
    // diff is 10, start_ becomes 10 and the move ends at 110.
    Vec2 diff = current - previous_;
    start_ += diff;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    // Must be the value just written, or the next update would take this action's own movement for
    // an outside change and add it twice.
    previous_ = p;
}
MoveBy* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return MoveBy::create(duration_, Vec2(-delta_.x, -delta_.y)); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return build<JumpBy>(duration, [&](JumpBy* a) {
        a->delta_ = delta;
        a->height_ = height;
        // At least one jump: a count of 0 would keep frac at 0 in update and turn the jump into a
        // flat slide.
        a->jumps_ = jumps < 1 ? 1 : jumps;
    });
}
void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Progress within the current hop, from 0 up to 1. With 2 jumps, t 0.25 gives frac 0.5, the
    // top of the first hop.
    float frac = std::fmod(t * jumps_, 1.0f);
    // Puts the node on the ground at the end, also when t goes past 1 and fmod would begin another
    // hop.
    if (t >= 1.0f) frac = 0;
    // The parabola 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle, so
    // height_ is the peak above the straight line to delta_.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    // Takes in outside movement in the same way as MoveBy::update, so a jump can be combined with
    // another relative move.
    start_ += current - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}
JumpBy* JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return JumpBy::create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return build<JumpTo>(duration, [&](JumpTo* a) {
        a->end_ = position;
        a->height_ = height;
        a->jumps_ = jumps < 1 ? 1 : jumps;
    });
}
// The base call has to come first, as it sets the start_ from which the distance is measured. end_
// stays untouched, so clone and a second start still know the absolute goal.
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta_ = end_ - start_;
}
JumpTo* JumpTo::clone() const { return JumpTo::create(duration_, end_, height_, jumps_); }
JumpTo* JumpTo::reverse() const { return nullptr; }

// ---- scale ---------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return build<ScaleTo>(duration, [&](ScaleTo* a) { a->endX_ = sx; a->endY_ = sy; });
}
// Unlike MoveBy, the scale actions do not look at what others wrote in between: both axes are set
// from the values captured here.
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}
ScaleTo* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return nullptr; }

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return build<ScaleBy>(duration, [&](ScaleBy* a) { a->endX_ = sx; a->endY_ = sy; });
}
// Here endX_ and endY_ are factors, not final scales. A node at scale 2 with a factor of 1.5 gets
// a delta of 2 * 1.5 - 2 = 1 and ends at 3.
void ScaleBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}
ScaleBy* ScaleBy::clone() const { return ScaleBy::create(duration_, endX_, endY_); }
ScaleBy* ScaleBy::reverse() const {
    // The opposite of a factor is its reciprocal, so 2 becomes 0.5. A factor of 0 has none and
    // stays 0, which avoids the division.
    return ScaleBy::create(duration_, endX_ != 0 ? 1 / endX_ : 0, endY_ != 0 ? 1 / endY_ : 0);
}

// ---- rotate ---------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }
RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return build<RotateTo>(duration, [&](RotateTo* a) { a->dstX_ = angleX; a->dstY_ = angleY; });
}
// Signed turn from one angle to another, going the short way round. From 350 to 10 the plain
// difference is -340, which becomes +20. At most one full turn is added or taken off, and a
// difference of exactly 180 keeps its sign.
static float shortestDiff(float from, float to) {
    float start = std::fmod(from, 360.0f);
    float diff = to - start;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The start is reduced to less than one turn, the same basis on which shortestDiff measures. A
    // node at 370 therefore starts from 10. The final angle can differ from the requested one by a
    // full turn: going from 350 to 10 ends at 370.
    startX_ = std::fmod(t->getRotationSkewX(), 360.0f);
    startY_ = std::fmod(t->getRotationSkewY(), 360.0f);
    diffX_ = shortestDiff(startX_, dstX_);
    diffY_ = shortestDiff(startY_, dstY_);
}
void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(startX_ + diffX_ * t);
    target_->setRotationSkewY(startY_ + diffY_ * t);
}
RotateTo* RotateTo::clone() const { return RotateTo::create(duration_, dstX_, dstY_); }
RotateTo* RotateTo::reverse() const { return nullptr; }

RotateBy* RotateBy::create(float duration, float angle) { return create(duration, angle, angle); }
RotateBy* RotateBy::create(float duration, float angleX, float angleY) {
    return build<RotateBy>(duration, [&](RotateBy* a) { a->deltaX_ = angleX; a->deltaY_ = angleY; });
}
// The start angle is not reduced and the deltas are not shortened, so a turn of 720 plays as two
// full rounds.
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getRotationSkewX();
    startY_ = t->getRotationSkewY();
}
void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(startX_ + deltaX_ * t);
    target_->setRotationSkewY(startY_ + deltaY_ * t);
}
RotateBy* RotateBy::clone() const { return RotateBy::create(duration_, deltaX_, deltaY_); }
RotateBy* RotateBy::reverse() const { return RotateBy::create(duration_, -deltaX_, -deltaY_); }

// ---- blink, fade, tint ------------------------------------------------------------------------

Blink* Blink::create(float duration, int blinks) {
    // The count divides 1 in update, so it must not be 0.
    return build<Blink>(duration, [&](Blink* a) { a->blinks_ = blinks < 1 ? 1 : blinks; });
}
// Remembers the visibility from before the blinking, which both the last update and stop put back.
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible_ = t->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    // The end restores the earlier state instead of following the blink pattern, so a node that
    // was hidden before is hidden again afterwards.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes an equal slice of the progress, hidden in its first half and shown in its
    // second. With 2 blinks a slice is 0.5: at t 0.6 the remainder is 0.1 and the node is hidden,
    // at t 0.4 it is 0.4 and the node shows.
    float slice = 1.0f / blinks_;
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
// A blink cut short could leave the node hidden, so the visibility is put back here as well. This
// comes before the base class's stop because it needs target_.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
Blink* Blink::clone() const { return Blink::create(duration_, blinks_); }
// Blinking has no direction, so the reverse is a plain copy.
Blink* Blink::reverse() const { return Blink::create(duration_, blinks_); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return build<FadeTo>(duration, [&](FadeTo* a) { a->to_ = opacity; });
}
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    float v = lerp(float(from_), float(to_), t);
    // Rounds to the nearest step instead of cutting off: halfway from 0 to 255 is 127.5 and gives
    // 128.
    target_->setOpacity(uint8_t(std::lround(v)));
}
FadeTo* FadeTo::clone() const { return FadeTo::create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return nullptr; }

FadeIn* FadeIn::create(float duration) {
    // Only the end opacity is fixed. The fade begins at whatever opacity the node has when it
    // starts, not necessarily at 0.
    return build<FadeIn>(duration, [&](FadeIn* a) { a->to_ = 255; });
}
FadeIn* FadeIn::clone() const { return FadeIn::create(duration_); }
// The reverse fades to fully transparent, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    return build<FadeOut>(duration, [&](FadeOut* a) { a->to_ = 0; });
}
FadeOut* FadeOut::clone() const { return FadeOut::create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return build<TintTo>(duration, [&](TintTo* a) { a->to_ = Color3B(r, g, b); });
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
// The channels are cut down to whole numbers, so halfway from 0 to 255 gives 127. At t 1 the
// result is exactly to_, since whole numbers this small are exact in a float.
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(uint8_t(lerp(from_.r, to_.r, t)), uint8_t(lerp(from_.g, to_.g, t)),
                              uint8_t(lerp(from_.b, to_.b, t))));
}
TintTo* TintTo::clone() const { return TintTo::create(duration_, to_.r, to_.g, to_.b); }
TintTo* TintTo::reverse() const { return nullptr; }

// ---- bezier ------------------------------------------------------------------------------------

static float bezierAt(float a, float b, float c, float d, float t) {
    // Cubic Bezier for one coordinate. The four weights add up to 1; t 0 gives a and t 1 gives d.
    // With the points 0, 0, 10, 10 and t 0.5 the result is 3.75 + 1.25 = 5.
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

BezierBy* BezierBy::create(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end) {
    return build<BezierBy>(duration, [&](BezierBy* a) { a->c1_ = c1; a->c2_ = c2; a->end_ = end; });
}
void BezierBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void BezierBy::update(float t) {
    if (!target_) return;
    // The control points and the end are offsets from the start, which is why the first point of
    // the curve is 0.
    float x = bezierAt(0, c1_.x, c2_.x, end_.x, t);
    float y = bezierAt(0, c1_.y, c2_.y, end_.y, t);
    // Same handling of outside movement as in MoveBy::update.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2(x, y);
    target_->setPosition(p);
    previous_ = p;
}
BezierBy* BezierBy::clone() const { return BezierBy::create(duration_, c1_, c2_, end_); }
BezierBy* BezierBy::reverse() const {
    // The reversed curve begins at the old end, so its points are measured from there, with the
    // control points swapped. For c1 (10, 0), c2 (20, 10) and end (30, 0) the new ones are (-10,
    // 10), (-20, 0) and (-30, 0).
    Vec2 neg(-end_.x, -end_.y);
    return BezierBy::create(duration_, c2_ + neg, c1_ + neg, neg);
}

BezierTo* BezierTo::create(float duration, const Vec2& c1, const Vec2& c2, const Vec2& end) {
    // The absolute points are kept apart from c1_, c2_ and end_, which are rewritten as offsets at
    // each start. Clone and a later start from another place still find the original goal.
    return build<BezierTo>(duration, [&](BezierTo* a) { a->toC1_ = c1; a->toC2_ = c2; a->toEnd_ = end; });
}
// The base call sets start_, which the three subtractions need.
void BezierTo::startWithTarget(Node* t) {
    BezierBy::startWithTarget(t);
    c1_ = toC1_ - start_;
    c2_ = toC2_ - start_;
    end_ = toEnd_ - start_;
}
BezierTo* BezierTo::clone() const { return BezierTo::create(duration_, toC1_, toC2_, toEnd_); }

// There are no parameters to fill in, so this goes straight to finish.
DelayTime* DelayTime::create(float duration) { return finish(new (std::nothrow) DelayTime(), duration); }
DelayTime* DelayTime::clone() const { return DelayTime::create(duration_); }
DelayTime* DelayTime::reverse() const { return DelayTime::create(duration_); }

// ---- composition ----------------------------------------------------------------------------
// Children are stepped by time, not by progress: a child that ends inside a frame hands
// its overrun to the next one, so a sequence of short steps does not drift.

static float leftoverOf(FiniteTimeAction* a, float given) {
    // Time left after a child has finished. An interval reports what went past its own end; the
    // containers set that value themselves in step.
    if (auto* iv = dynamic_cast<ActionInterval*>(a)) return iv->getOverrun();
    return given;  // instants take no time
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    // The list is copied into a vector so that both forms of create share one path.
    return create(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Sequence();
    if (!s) return nullptr;
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        // Null entries are dropped, so a caller can pass an optional action without checking it.
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        // The total is the sum of the children: 0.5 and 1 give 1.5 seconds. It is known only after
        // the loop, which is why finish is called directly and not through build.
        d += a->getDuration();
    }
    return finish(s, d);
}
Sequence::~Sequence() {
    for (auto* a : actions_) a->release();
}
// No child is started here. Each is started when its turn comes, so that a MoveTo in second place
// measures from where the first child left the node.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    started_ = false;
}
// Spends dt on the children in order and may finish several in one call. With children of 0.3 and
// 0.5 seconds and a dt of 0.4, the first ends with 0.1 left over and the second is started and
// stepped by that 0.1 in the same frame.
void Sequence::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!started_) {
            a->startWithTarget(target_ ? target_ : originalTarget_);
            started_ = true;
        }
        a->step(remaining);
        if (!a->isDone()) {
            // A child that is still running has used up all the time, so nothing is left for an
            // enclosing container.
            overrun_ = 0;
            return;
        }
        remaining = leftoverOf(a, remaining);
        a->stop();
        ++current_;
        started_ = false;
        // Without this exit the loop would go on to start the next child on originalTarget_,
        // although the action has been stopped.
        if (!target_) break;  // stopped from inside (a call-back stopped all actions)
    }
    // After the last child the rest of the time is passed upwards, so that a sequence nested in
    // another container loses none of it.
    overrun_ = remaining;
}
// Goes by the children and not by elapsed time: instants at the end must have run before the
// sequence counts as done. An empty one is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }
void Sequence::update(float t) {
    // Driven by progress (inside an ease): step by the progress difference.
    float want = t * duration_;
    // elapsed_ is advanced by step, so the difference is the time still to be played. With a
    // duration of 2, t 0.75 and 1.2 seconds elapsed, d is 0.3. Progress that goes backwards is
    // ignored.
    float d = want - elapsed_;
    // At full progress rounding may leave no time difference while a last child is still waiting;
    // the step of 0 lets it run.
    if (d > 0 || (t >= 1 && !isDone())) step(d > 0 ? d : 0);
}
void Sequence::stop() {
    // Only a child that has begun needs stopping. Earlier ones were stopped in step when they
    // ended, later ones have not been started.
    if (current_ < actions_.size() && started_) actions_[current_]->stop();
    ActionInterval::stop();
}
Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> c;
    // The children are cloned too, because an action carries the state of its own run and cannot
    // be shared by two sequences.
    for (auto* a : actions_) c.push_back(a->clone());
    return Sequence::create(c);
}
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> r;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* rev = (*it)->reverse();
        // One child without a reverse makes the whole sequence irreversible. The reversed children
        // made so far are not retained here, so there is nothing to release.
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return Sequence::create(r);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new (std::nothrow) Spawn();
    if (!s) return nullptr;
    float d = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->actions_.push_back(a);
        // The children run side by side, so the longest sets the duration: 0.5 and 2 seconds give
        // 2.
        if (a->getDuration() > d) d = a->getDuration();
    }
    return finish(s, d);
}
Spawn::~Spawn() {
    for (auto* a : actions_) a->release();
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // All children start together and capture the node's state at the same moment, unlike in
    // Sequence.
    for (auto* a : actions_) a->startWithTarget(t);
}
void Spawn::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    for (auto* a : actions_) {
        // A finished child is left out of later steps, and it is stopped once, in the step in
        // which it ends.
        if (!a->isDone()) {
            a->step(dt);
            if (a->isDone()) a->stop();
        }
    }
    // Measured against the longest child: 1.25 seconds elapsed of a duration of 1 leave 0.25 for
    // whoever runs the spawn.
    overrun_ = elapsed_ > duration_ ? elapsed_ - duration_ : 0;
}
bool Spawn::isDone() const {
    // Until step has run once the spawn is not done, even if it has no children for the loop below
    // to find unfinished.
    if (firstTick_) return false;
    for (auto* a : actions_)
        if (!a->isDone()) return false;
    return true;
}
void Spawn::update(float t) {
    // Turns progress into seconds in the same way as Sequence::update.
    float want = t * duration_;
    float d = want - elapsed_;
    if (d > 0) step(d);
}
void Spawn::stop() {
    // Children that are done were already stopped in step, so this reaches just the ones cut
    // short.
    for (auto* a : actions_)
        if (!a->isDone()) a->stop();
    ActionInterval::stop();
}
Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> c;
    for (auto* a : actions_) c.push_back(a->clone());
    return Spawn::create(c);
}
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> r;
    for (auto* a : actions_) {
        FiniteTimeAction* rev = a->reverse();
        // As in Sequence::reverse, one child without a reverse makes the result null. The order of
        // the children is kept, as they run at the same time.
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return Spawn::create(r);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) Repeat();
    if (!r) return nullptr;
    r->inner_ = action;
    action->retain();
    r->times_ = times;
    // Zero rounds give a duration of 0, and isDone is then true from the start.
    return finish(r, action->getDuration() * times);
}
Repeat::~Repeat() {
    if (inner_) inner_->release();
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    // With no rounds to play the inner action is not started, which matches the check in stop.
    if (times_ > 0) inner_->startWithTarget(t);
}
// One call can play several rounds. With an inner action of 0.2 seconds and a dt of 0.5, the first
// round leaves 0.3, the second 0.1, and the third is stepped by that 0.1 and goes on in the next
// frame.
void Repeat::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    float remaining = dt;
    while (done_ < times_) {
        inner_->step(remaining);
        if (!inner_->isDone()) {
            overrun_ = 0;
            return;
        }
        remaining = leftoverOf(inner_, remaining);
        inner_->stop();
        ++done_;
        // The inner action is started again for the next round, so relative actions continue from
        // where the last round ended. After the final round it stays stopped, and stop leaves it
        // alone.
        if (done_ < times_) inner_->startWithTarget(target_ ? target_ : originalTarget_);
        if (inner_->getDuration() <= 0 && remaining <= 0) continue;
    }
    overrun_ = remaining;
}
bool Repeat::isDone() const { return done_ >= times_; }
void Repeat::update(float t) {
    float want = t * duration_;
    float d = want - elapsed_;
    // Same rule as in Sequence::update: a step of 0 at full progress finishes rounds that rounding
    // left open.
    if (d > 0 || (t >= 1 && !isDone())) step(d > 0 ? d : 0);
}
void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
}
Repeat* Repeat::clone() const { return Repeat::create(inner_->clone(), times_); }
Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? Repeat::create(r, times_) : nullptr;
}

// ---- easing ------------------------------------------------------------------------------------

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* e = new (std::nothrow) EaseExponentialOut();
    if (!e) return nullptr;
    e->inner_ = action;
    // The ease owns a reference to the inner action and takes over its duration.
    action->retain();
    return finish(e, action->getDuration());
}
EaseExponentialOut::~EaseExponentialOut() {
    if (inner_) inner_->release();
}
void EaseExponentialOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // The inner action is started but not stepped; from here on it gets its progress through
    // update alone.
    inner_->startWithTarget(t);
}
void EaseExponentialOut::update(float t) {
    // Fast at first, then slowing: t 0.1 already gives 0.5. At t 1 the formula would stop at 1 -
    // 1/1024, so the end is set to exactly 1 and the inner action reaches its goal.
    inner_->update(t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t));
}
void EaseExponentialOut::stop() {
    // The inner action may have something to put back, as Blink and Animate do, so it is stopped
    // as well.
    inner_->stop();
    ActionInterval::stop();
}
EaseExponentialOut* EaseExponentialOut::clone() const { return EaseExponentialOut::create(inner_->clone()); }
ActionInterval* EaseExponentialOut::reverse() const { return inner_->reverse(); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* e = new (std::nothrow) EaseSineInOut();
    if (!e) return nullptr;
    e->inner_ = action;
    action->retain();
    return finish(e, action->getDuration());
}
EaseSineInOut::~EaseSineInOut() {
    if (inner_) inner_->release();
}
void EaseSineInOut::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}
// Slow at both ends: t 0.25 gives about 0.146, 0.5 gives 0.5 and 1 gives 1.
void EaseSineInOut::update(float t) { inner_->update(-0.5f * (std::cos(float(M_PI) * t) - 1)); }
void EaseSineInOut::stop() {
    inner_->stop();
    ActionInterval::stop();
}
EaseSineInOut* EaseSineInOut::clone() const { return EaseSineInOut::create(inner_->clone()); }
ActionInterval* EaseSineInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    // The curve is symmetrical, so the reversed inner action gets the same ease. If it has no
    // reverse, neither has the ease.
    return r ? EaseSineInOut::create(r) : nullptr;
}

// ---- frame animation ------------------------------------------------------------------------------

Animation* Animation::create() {
    auto* a = new (std::nothrow) Animation();
    if (a) a->autorelease();
    return a;
}
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned loops) {
    Animation* a = create();
    if (!a) return nullptr;
    // Frames go through addSpriteFrame, which retains them and skips null ones.
    for (auto* f : frames) a->addSpriteFrame(f);
    a->delay_ = delay;
    a->loops_ = loops;
    return a;
}
Animation::~Animation() {
    for (auto* f : frames_) f->release();
}
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}
void Animation::addSpriteFrameWithFile(const std::string& file) {
    // A missing image still takes its place in the timeline, as an empty frame.
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    addSpriteFrameWithTexture(tex, tex ? Rect(0, 0, tex->getContentSize().width, tex->getContentSize().height)
                                       : Rect::ZERO);
}
void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new (std::nothrow) Animate();
    if (!a) return nullptr;
    a->animation_ = animation;
    animation->retain();
    // The duration is read once, here. Frames added to the animation later do not lengthen this
    // action.
    return finish(a, animation->getDuration());
}
Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No frame has index -1, so the first update sets a frame whatever its index is.
    lastFrame_ = -1;
    // stop leaves original_ in place, so a second start has to let go of the frame from the run
    // before.
    if (original_) {
        original_->release();
        original_ = nullptr;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(t); sprite && animation_->getRestoreOriginalFrame()) {
        original_ = sprite->getSpriteFrame();
        // Retained because the sprite is about to be given other frames and this one must last
        // until stop.
        if (original_) original_->retain();
    }
}
void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    size_t n = frames.size();
    // The progress is divided over the frames of all loops, with 0 loops counted as 1. For 4
    // frames and 2 loops there are 8 units: t 0.7 falls in unit 5, which is frame 1 of the second
    // loop.
    size_t units = n * (animation_->getLoops() ? animation_->getLoops() : 1);
    size_t idx = size_t(t * float(units));
    // At t 1 the index would be one past the end; this keeps the last frame showing.
    if (idx >= units) idx = units - 1;
    int frame = int(idx % n);
    // The sprite is touched only when the frame changes, not on each update.
    if (frame != lastFrame_) {
        sprite->setSpriteFrame(frames[size_t(frame)]);
        lastFrame_ = frame;
    }
}
// Applies to a normal end and to an early stop alike. original_ is null unless the flag was set at
// the start, and the flag is checked again here.
void Animate::stop() {
    if (auto* sprite = dynamic_cast<Sprite*>(target_); sprite && original_ && animation_->getRestoreOriginalFrame())
        sprite->setSpriteFrame(original_);
    ActionInterval::stop();
}
// The copy shares the same Animation object and holds a reference of its own; the progress of the
// run is kept apart in each Animate.
Animate* Animate::clone() const { return Animate::create(animation_); }
Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> rev(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    Animation* a = Animation::createWithSpriteFrames(rev, animation_->getDelayPerUnit(), animation_->getLoops());
    // createWithSpriteFrames takes no restore flag, so it is copied separately. If the new
    // animation could not be made, Animate::create turns the null into a null result.
    if (a) a->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(a);
}

// ---- instants ------------------------------------------------------------------------------------

Show* Show::create() { return makeInstant<Show>(); }
// The progress is ignored, here and in the other instants, as there are no steps in between.
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return Show::create(); }
// The reverse is the opposite command, not a return to the earlier state: a node that was already
// visible ends up hidden.
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return makeInstant<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return Hide::create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return makeInstant<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // The result depends on the state at the moment it runs, so running it twice brings the node
    // back.
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return ToggleVisibility::create(); }

Place* Place::create(const Vec2& p) {
    auto* a = makeInstant<Place>();
    if (a) a->p_ = p;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}
Place* Place::clone() const { return Place::create(p_); }

FlipX* FlipX::create(bool flipped) {
    auto* a = makeInstant<FlipX>();
    if (a) a->flipped_ = flipped;
    return a;
}
void FlipX::update(float) {
    // Does nothing for a node that is not a Sprite; the cast gives null for a null target too.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}
FlipX* FlipX::clone() const { return FlipX::create(flipped_); }
// Sets the opposite flag and not the one the sprite had before.
FlipX* FlipX::reverse() const { return FlipX::create(!flipped_); }

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = makeInstant<RemoveSelf>();
    if (a) a->cleanup_ = cleanup;
    return a;
}
void RemoveSelf::update(float) {
    // The action manager keeps the node alive until this step has ended.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return RemoveSelf::create(cleanup_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = makeInstant<CallFunc>();
    if (a) a->fn_ = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    // An empty function is allowed and does nothing.
    if (fn_) fn_();
}
// The function object is copied, so values it captured by copy are separate in the clone, while
// captured references and pointers still lead to the same things.
CallFunc* CallFunc::clone() const { return CallFunc::create(fn_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = makeInstant<CallFuncN>();
    if (a) a->fn_ = std::move(fn);
    return a;
}
void CallFuncN::update(float) {
    // Hands over the node the action runs on, so one function can serve several nodes.
    if (fn_) fn_(target_);
}
CallFuncN* CallFuncN::clone() const { return CallFuncN::create(fn_); }

}  // namespace eng
