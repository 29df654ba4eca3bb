/*
 * Runs actions on nodes frame by frame, with the timing base classes and the manager that steps
 * them. ActionManager::update calls step(dt) on the actions of nodes that are not paused; an
 * interval turns elapsed time into progress 0..1 for update(t), while an instant calls update(1)
 * once. When isDone() turns true the manager calls stop() and drops its reference. A slot emptied
 * during a pass stays null until compact() removes it, so actions may add or remove others while
 * they run. startWithTarget() has to come before step(), because it sets the target and resets the
 * clock.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

// ---- Action -----------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    originalTarget_ = target_ = target;
}

// Clears only target_; originalTarget_ stays, so a container can still find its node after a stop.
void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

Action* Action::reverse() const { return nullptr; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

// ---- ActionInterval ---------------------------------------------------------------------

bool ActionInterval::initWithDuration(float d) {
    // A negative duration becomes 0, which step() treats as ended on its first call.
    duration_ = d < 0 ? 0 : d;
    elapsed_ = 0;
    overrun_ = 0;
    firstTick_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    overrun_ = 0;
    firstTick_ = true;
}

// Frame times such as 0.025 s do not add up exactly in floating point; an action whose
// elapsed time is within this of its duration has ended, so 40 frames make one second.
static constexpr float kTimeEpsilon = 1e-5f;

// With a duration of 0.5 s and 0.55 s elapsed, update() gets 1 and 0.05 s is kept as overrun. A
// zero duration counts as ended at once, so the division by duration_ is not reached.
void ActionInterval::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    bool ended = elapsed_ + kTimeEpsilon >= duration_;
    float t = ended ? 1.0f : elapsed_ / duration_;
    if (t < 0) t = 0;
    overrun_ = ended && elapsed_ > duration_ ? elapsed_ - duration_ : 0;
    update(t);
}

// firstTick_ keeps a zero-length action from counting as done before it has been stepped, so its
// update(1) still runs.
bool ActionInterval::isDone() const { return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_; }

ActionInterval* ActionInterval::reverse() const { return nullptr; }

// ---- ActionInstant ------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// The done_ flag makes the effect happen once per start; startWithTarget() clears it, which lets a
// repeat fire the instant again.
void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1);
}

// Unless a subclass overrides this, running an instant backwards has the same effect as running it
// forwards.
ActionInstant* ActionInstant::reverse() const { return clone(); }

// ---- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new (std::nothrow) RepeatForever();
    if (!r) return nullptr;
    r->inner_ = action;
    action->retain();
    r->initWithDuration(0);
    r->autorelease();
    return r;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Restarts the inner action as often as dt allows. With an inner length of 0.5 s and dt of 1.2 s,
// two runs end and the third starts with 0.2 s already spent. The inner action is restarted as
// soon as it ends, so it is always ready for the next frame.
void RepeatForever::step(float dt) {
    firstTick_ = false;
    float remaining = dt;
    // A zero-length inner action restarts at most once per frame, so it cannot spin.
    for (int guard = 0; guard < 1000; ++guard) {
        inner_->step(remaining);
        if (!inner_->isDone()) return;
        remaining = inner_->getOverrun();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (remaining <= 0 || inner_->getDuration() <= 0) return;
    }
}

RepeatForever* RepeatForever::clone() const { return RepeatForever::create(inner_->clone()); }

// The inner action decides: if it has no reverse, neither has the repeat.
RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

// ---- ActionManager ----------------------------------------------------------------------------

struct ActionManager::Impl {
    struct Element {
        std::vector<Action*> actions;  // null entries are removed actions awaiting compaction
        bool paused = false;
        bool holes = false;  // some entry is null
        // Above zero while update() walks this vector; compact() then leaves it alone, so indexes
        // into it keep their meaning.
        int iterating = 0;
    };
    std::unordered_map<Node*, Element> targets;
    std::vector<Node*> order;  // targets in the order they first got an action
    // Counts insertions into and removals from `targets`: while it stands still, an iterator
    // into the map stays valid, so a frame need not look each target up after each step.
    unsigned long reshaped = 0;
    std::vector<Node*> spare;  // the frame's snapshot of `order`, kept to save an allocation

    // Squeezes out null slots, and drops the target from both the map and the order list once no
    // action is left. The two must change together, and reshaped must count the erase, or update()
    // would trust a dead iterator.
    void compact(Node* target) {
        auto it = targets.find(target);
        if (it == targets.end() || it->second.iterating) return;
        auto& v = it->second.actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        it->second.holes = false;
        if (v.empty()) {
            targets.erase(it);
            ++reshaped;
            order.erase(std::remove(order.begin(), order.end(), target), order.end());
        }
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    for (auto& [node, el] : impl_->targets) {
        for (Action* a : el.actions)
            if (a) a->release();
        (void)node;
    }
    delete impl_;
}

// The paused argument counts only when the target gets its first entry; later additions follow the
// flag already stored. The manager holds one reference per slot, and the action is started here,
// before its first step.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) {
        it = impl_->targets.emplace(target, Impl::Element{}).first;
        ++impl_->reshaped;
        it->second.paused = paused;
        impl_->order.push_back(target);
    }
    action->retain();
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    for (Action*& a : it->second.actions) {
        if (!a) continue;
        Action* dead = a;
        // The slot is emptied before the release, so nothing that runs during the release can find
        // the old pointer in it.
        a = nullptr;
        it->second.holes = true;
        dead->release();
    }
    impl_->compact(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [node, el] : impl_->targets) {
        for (Action*& a : el.actions) {
            if (a == action) {
                a = nullptr;
                el.holes = true;
                // node refers to the key inside the map, which compact() may erase, so the pointer
                // is copied first. The return that follows is needed as well, since the loop's
                // iterator may no longer be valid.
                Node* n = node;
                action->release();
                impl_->compact(n);
                return;
            }
        }
    }
}

// Removes just the first match in the order of adding. An action without a tag of its own carries
// -1.
void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    for (Action*& a : it->second.actions) {
        if (a && a->getTag() == tag) {
            Action* dead = a;
            a = nullptr;
            it->second.holes = true;
            dead->release();
            break;
        }
    }
    impl_->compact(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = impl_->targets.find(const_cast<Node*>(target));
    if (it == impl_->targets.end()) return nullptr;
    for (Action* a : it->second.actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = impl_->targets.find(const_cast<Node*>(target));
    if (it == impl_->targets.end()) return 0;
    size_t n = 0;
    for (Action* a : it->second.actions)
        if (a) ++n;
    return n;
}

// A target without actions has no entry, so a pause is not remembered for it.
void ActionManager::pauseTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = impl_->targets.find(target);
    if (it != impl_->targets.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    // Snapshot: actions may add targets or remove whole nodes while they run.
    std::vector<Node*> targets;
    targets.swap(impl_->spare);
    targets.assign(impl_->order.begin(), impl_->order.end());
    for (Node* target : targets) {
        auto it = impl_->targets.find(target);
        // An action of an earlier target in this pass may have removed this one's actions or
        // paused it.
        if (it == impl_->targets.end() || it->second.paused) continue;
        unsigned long seen = impl_->reshaped;
        // The element may have been rehashed by actions added to other targets.
        auto present = [&] {
            if (impl_->reshaped != seen) {
                it = impl_->targets.find(target);
                seen = impl_->reshaped;
            }
            return it != impl_->targets.end();
        };
        // Keep the node alive while its own actions run, even if one removes it.
        target->retain();
        it->second.iterating++;
        // Walks by index and reads the size afresh, because a step may append to this vector and
        // move its storage. An action added to this same target is stepped in the same pass.
        for (size_t i = 0; i < it->second.actions.size(); ++i) {
            Action* a = it->second.actions[i];
            if (!a) continue;
            // This extra reference keeps the action valid through its own step, even if that step
            // removes it from the manager.
            a->retain();
            a->step(dt);
            if (!present()) {
                a->release();
                break;
            }
            // A slot that no longer holds the action was cleared by a removal, which has already
            // dropped the manager's reference. The check is repeated after stop() so that the
            // reference is not dropped twice.
            if (it->second.actions[i] == a && a->isDone()) {
                a->stop();
                if (present() && it->second.actions[i] == a) {
                    it->second.actions[i] = nullptr;
                    it->second.holes = true;
                    a->release();  // the manager's reference
                }
            }
            a->release();
            if (!present()) break;
        }
        if (present()) {
            // The count has to fall before compact() is called, since compact() returns early
            // while it is above zero.
            it->second.iterating--;
            if (it->second.holes) impl_->compact(target);
        }
        target->release();
    }
    targets.clear();
    impl_->spare.swap(targets);
}

}  // namespace eng
