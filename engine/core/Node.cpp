/*
 * Keeps a tree in which each parent holds a counted reference to its children, and pushes
 * transforms, opacity and lifecycle changes down it. Entering a running parent sets running_ and
 * resumes the node's actions and schedules; leaving pauses them, and cleanup() discards them.
 * Actions and timers live in the Director's managers, keyed by the node's address, so they must be
 * removed before the node is freed. Each draw pass starts at visit(), which combines the parent's
 * matrix and opacity with the node's own and orders children by z. Matrices are recomputed on
 * request, so the setters only store values.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/events/Events.h"

namespace eng {

namespace {
// Shared by all nodes and incremented before use, so a node that was never attached keeps 0 and a
// later attachment or reorder gets a higher number.
unsigned g_orderOfArrival = 0;
// Reserved key for schedule(float); a caller's own callback under the same key and node would
// share its slot with the interval update.
const char* const kIntervalUpdateKey = "__node_interval_update";

// The result is dereferenced without a check by the callers below, so scheduling and actions need
// a Director that already has its managers. The destructor and cleanup() test for null where they
// can run without them.
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAndInit<Node>(); }

Node::~Node() {
    // A node freed without cleanup (e.g. never added) must not leave callbacks behind.
    Director* director = Director::getInstance();
    if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
    if (director->getActionManager()) director->getActionManager()->removeAllActionsFromTarget(this);
    if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child that someone else still retains outlives this node, so its parent pointer is cleared
    // before the reference is dropped. No exit callbacks are sent from here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

// ---- hierarchy -----------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

// A null child gets the placeholder tag -1 here and is then rejected by the three-argument
// overload, where all additions end.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The request is dropped silently: to move a node, remove it from its old parent first,
    // holding a reference so that the removal does not free it.
    if (!child || child == this || child->parent_) return;  // a node has one parent
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = ++g_orderOfArrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Under a running parent the child enters at once, after it is fully linked, so its onEnter
    // can use getParent(). Otherwise it waits for this node's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // The exit callbacks run while the child is still linked, so they can still reach the parent
    // and its siblings.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // With cleanup false, actions and schedules stay registered, paused if the node was running,
    // and resume when a caller holding its own reference adds the child again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(it);
    // Must come last: this may be the final reference, and the child pointer is dead afterwards.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Taking the list away first means callbacks see a node without children, and whatever they
    // add or remove cannot disturb this walk.
    old.swap(children_);
    for (Node* child : old) {
        if (running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Searches direct children only, in the current storage order without sorting first; with
    // duplicate tags the first one found wins.
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // Children with z 0, 0, -1 and arrivals 1, 2, 3 end up in arrival order 3, 1, 2. The vector
    // and the dirty flag are mutable so const readers can sort lazily.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live list, not a copy: adding or removing children while iterating over it
    // invalidates the iterators.
    return children_;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z, so it is drawn over
    // them, even when the z passed in is the one it already had.
    child->orderOfArrival_ = ++g_orderOfArrival;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; addChild(child) picks this value up later.
        localZOrder_ = z;
    }
}

// ---- transform -----------------------------------------------------------------------

void Node::setPosition(const Vec2& p) { position_ = p; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotationSkewX(float degrees) { rotationX_ = degrees; }
void Node::setRotationSkewY(float degrees) { rotationY_ = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

// Whole quarter turns get exact 0 and 1, so a half-turned card is a clean mirror image
// and a quarter-turned sprite a clean rotation, not a quad sheared by rounding.
static void sinCos(float degrees, float& s, float& c) {
    if (degrees == 0) {  // most nodes never turn
        s = 0;
        c = 1;
        return;
    }
    const float turns = degrees / 90.0f;
    const float whole = std::round(turns);
    if (std::fabs(turns - whole) < 1e-6f) {
        static const float sines[4] = {0, 1, 0, -1};
        // C++ remainders keep the sign, so 4 is added to bring the index into 0..3. For -90
        // degrees whole is -1 and q is 3, giving s = -1 and c = sines[0] = 0, since cosine is sine
        // one quarter turn ahead.
        const int q = ((int(whole) % 4) + 4) % 4;
        s = sines[q];
        c = sines[(q + 1) % 4];
        return;
    }
    const double rad = double(degrees) * M_PI / 180.0;
    s = float(std::sin(rad));
    c = float(std::cos(rad));
}

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise degrees in a y-up space are negative mathematical angles. The X skew angle
    // turns the node's y axis and the Y skew angle its x axis, so equal angles rotate.
    float cx, sx, cy, sy;
    // At rotation 90 both calls yield sine -1 and cosine 0, so with scale 1 a = 0, b = -1, c = 1,
    // d = 0: the node's x axis points down, which is clockwise.
    sinCos(-rotationX_, sx, cx);
    sinCos(-rotationY_, sy, cy);
    const Vec2 anchorPts(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);

    AffineTransform t;
    t.a = cy * scaleX_;
    t.b = sy * scaleX_;
    t.c = -sx * scaleY_;
    t.d = cx * scaleY_;
    float x = position_.x, y = position_.y;
    // Shifting by the unscaled anchor offset puts the origin at the position for an unturned,
    // unscaled node, while turning and scaling still pivot on the anchor. Size 100, anchor 0.5, x
    // 200 gives tx = 250 - 50 = 200 at scale 1, but 250 - 100 = 150 at scale 2.
    if (ignoreAnchor_) {
        x += anchorPts.x;
        y += anchorPts.y;
    }
    // The anchor is the point that sits at the position and about which the node turns.
    t.tx = x - (t.a * anchorPts.x + t.c * anchorPts.y);
    // For example, height 40 with anchor 0.5 at y 100, unturned and at scale 1, gives ty = 100 -
    // 20 = 80.
    t.ty = y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The ancestor goes on the left so that the node's own transform applies first. Nothing is
    // cached, so the cost grows with depth on each call.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch gives the same result as a touch exactly on the node's origin; callers that
    // care must check beforehand.
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- appearance ------------------------------------------------------------------------

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned op = opacity_;
    // Integer division rounds down at each level: 128 under a parent of 128 gives 16384 / 255 =
    // 64.
    for (const Node* p = parent_; p; p = p->parent_) op = op * p->opacity_ / 255;
    return uint8_t(op);
}

// ---- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started before the node is in a running tree is added paused, and the resume() in
    // onEnter sets it going.
    actions()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) {
    if (action) actions()->removeAction(action);
}
void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

// ---- scheduling ---------------------------------------------------------------------------

void Node::update(float) {}

// A node may remove (and so free) itself from inside its own callback; holding one
// extra reference until the frame's pool drain keeps `this` valid to the end of it.
static std::function<void(float)> guarded(Node* node, std::function<void(float)> fn) {
    return [node, fn = std::move(fn)](float dt) {
        node->retain();
        fn(dt);
        node->autorelease();
    };
}

void Node::scheduleUpdate() {
    // The lambda calls the virtual update(), so a subclass override is what runs.
    scheduler()->scheduleUpdate(guarded(this, [this](float dt) { update(dt); }), this, 0, !running_);
}

void Node::schedule(float interval) {
    scheduler()->schedule(guarded(this, [this](float dt) { update(dt); }), this, interval, -1, 0, !running_,
                          kIntervalUpdateKey);
}

void Node::unscheduleUpdate() {
    // Both forms are removed, because scheduleUpdate() and schedule(float) register separately but
    // drive the same update().
    scheduler()->unscheduleUpdate(this);
    scheduler()->unschedule(kIntervalUpdateKey, this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, -1, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(guarded(this, std::move(callback)), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single call once the delay has passed, as opposed to -1 for
    // endless.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
// The const_cast only serves to match the scheduler's target parameter, which takes a non-const
// node.
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, const_cast<Node*>(this)); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added from inside one of their callbacks
    // enters through addChild. The resume() that follows also undoes a pause() made by hand before
    // entering.
    running_ = true;
    resume();
    // A child's onEnter may add or remove siblings; walk a retained copy.
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) {
        // An earlier sibling's callback may have removed this child, or removed and re-added it,
        // in which case it is already running and must not enter twice.
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
    for (Node* c : kids) c->release();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    for (Node* c : kids) c->release();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
    for (Node* c : kids) c->release();
}

void Node::onExit() {
    pause();
    // Cleared before the walk, so a child added by an exit callback is not started under a node
    // that is leaving.
    running_ = false;
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->retain();
    for (Node* c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    for (Node* c : kids) c->release();
}

// Leaves the hierarchy and running_ untouched; the node can be used again, but its actions,
// schedules and listeners must be set up anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (EventDispatcher* d = Director::getInstance()->getEventDispatcher()) d->removeEventListenersForTarget(this);
    std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// ---- drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    // A hidden node skips its whole subtree, whereas an opacity of 0 still visits it.
    if (!visible_) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    const uint8_t op = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    // Has to precede the split below: the first loop stops at the first child with z of 0 or more,
    // so a negative one stored later would be drawn on the wrong side of this node.
    sortChildrenIfNeeded();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(renderer, world, op);
    draw(renderer, world, op);
    // Continues from the same index: with z values -1, 0 and 5, the child at -1 is drawn, then
    // this node, then 0 and 5 on top.
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, op);
}

void Node::draw(Renderer*, const AffineTransform&, uint8_t) {}

}  // namespace eng
