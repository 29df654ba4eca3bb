/*
 * Runs timed and per-frame callbacks for targets that are known only by address, and a queue of
 * functions that other threads can fill. Each update drains the queue first, then calls the
 * per-frame entries in priority order, then advances the timers. Timers and per-frame entries
 * share one set of paused targets and one time scale. Removal only flags an entry, and the storage
 * is erased once no update is running, so callbacks may unschedule themselves or others. Only the
 * queue is guarded by a mutex; every other call belongs on the thread that runs update.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace eng {

namespace {

// Times are kept in double and compared with a small tolerance so that an interval that
// is a whole number of frames (0.1 s at 0.025 s) fires on that frame, not one later.
constexpr double kEpsilon = 1e-6;

// One timer per target and key. The elapsed field holds time not yet paid out in calls, and
// executed counts the calls made, including the one that ends the delay.
struct Timer {
    void* target;
    std::string key;
    std::function<void(float)> callback;
    double interval;
    int repeat;  // extra calls after the first; -1 forever
    double delay;
    bool useDelay;
    double elapsed = 0;
    int executed = 0;
    bool removed = false;
};

// One per-frame callback per target. Lower priority runs first, and seq keeps equal priorities in
// the order they were added.
struct UpdateEntry {
    void* target;
    std::function<void(float)> callback;
    int priority;
    unsigned long seq;
    bool removed = false;
};

}  // namespace

struct Scheduler::Impl {
    std::vector<std::unique_ptr<Timer>> timers;
    std::vector<std::unique_ptr<UpdateEntry>> updates;
    std::unordered_set<void*> paused;
    unsigned long seq = 0;
    bool updatesDirty = false;
    // Depth of running updates rather than a flag, so an update called from inside a callback does
    // not compact under the outer one.
    int updating = 0;
    float timeScale = 1.0f;

    std::mutex queueMutex;
    std::vector<std::function<void()>> queue;

    // Erasing would shift the indexes and free the entries that a running update still holds by
    // raw pointer, so this does nothing until the outermost update has ended.
    void compact() {
        if (updating) return;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](auto& t) { return t->removed; }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](auto& u) { return u->removed; }),
                      updates.end());
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
Scheduler::~Scheduler() = default;

void Scheduler::schedule(std::function<void(float)> callback, void* target, float interval, int repeat,
                         float delay, bool paused, const std::string& key) {
    // Rescheduling a key replaces its interval but keeps one timer per key and target.
    for (auto& t : impl_->timers) {
        if (!t->removed && t->target == target && t->key == key) {
            t->interval = interval;
            t->callback = std::move(callback);
            t->repeat = repeat;
            t->delay = delay;
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval;
    t->repeat = repeat;
    t->delay = delay;
    t->useDelay = delay > 0;
    impl_->timers.push_back(std::move(t));
    // Pausing is held per target, so this also stops the target's other timers and its per-frame
    // callback.
    if (paused) impl_->paused.insert(target);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : impl_->timers)
        if (t->target == target && t->key == key) t->removed = true;
    impl_->compact();
}

// A flagged timer counts as gone even while it is still stored during an update.
bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (auto& t : impl_->timers)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : impl_->timers)
        if (t->target == target) t->removed = true;
    for (auto& u : impl_->updates)
        if (u->target == target) u->removed = true;
    // The pause mark goes too; otherwise a later object at the same address would start out
    // paused.
    impl_->paused.erase(target);
    impl_->compact();
}

void Scheduler::scheduleUpdate(std::function<void(float)> callback, void* target, int priority, bool paused) {
    for (auto& u : impl_->updates) {
        if (!u->removed && u->target == target) {
            u->callback = std::move(callback);
            if (u->priority != priority) {
                u->priority = priority;
                // Sorting waits for the next outermost update, since reordering here could make a
                // running loop skip an entry or call one twice.
                impl_->updatesDirty = true;
            }
            return;
        }
    }
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->callback = std::move(callback);
    u->priority = priority;
    u->seq = impl_->seq++;
    impl_->updates.push_back(std::move(u));
    impl_->updatesDirty = true;
    if (paused) impl_->paused.insert(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : impl_->updates)
        if (u->target == target) u->removed = true;
    impl_->compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : impl_->timers) t->removed = true;
    for (auto& u : impl_->updates) u->removed = true;
    impl_->paused.clear();
    impl_->compact();
}

void Scheduler::pauseTarget(void* target) { impl_->paused.insert(target); }
void Scheduler::resumeTarget(void* target) { impl_->paused.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return impl_->paused.count(target) != 0; }

void Scheduler::setTimeScale(float scale) { impl_->timeScale = scale; }

void Scheduler::update(float rawDt) {
    // Runs before the depth is raised, so anything unscheduled by a queued function is erased at
    // once.
    runFunctionsInMainThread();
    Impl& s = *impl_;
    const double dt = double(rawDt) * s.timeScale;
    ++s.updating;

    if (s.updatesDirty && s.updating == 1) {
        std::stable_sort(s.updates.begin(), s.updates.end(), [](auto& x, auto& y) {
            return x->priority != y->priority ? x->priority < y->priority : x->seq < y->seq;
        });
        s.updatesDirty = false;
    }
    // Entries added by a callback start with the next frame: they did not live through
    // this one. Pointers stay valid while callbacks add entries (unique_ptr elements).
    size_t n = s.updates.size();
    for (size_t i = 0; i < n; ++i) {
        UpdateEntry* u = s.updates[i].get();
        if (u->removed || s.paused.count(u->target)) continue;
        auto cb = u->callback;  // the entry may be replaced while its callback runs
        cb(float(dt));
    }

    n = s.timers.size();
    for (size_t i = 0; i < n; ++i) {
        Timer* t = s.timers[i].get();
        // A paused timer gains no time, so it resumes with the wait it had left.
        if (t->removed || s.paused.count(t->target)) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            // Time beyond the delay counts towards the interval. With delay 0.5, interval 0.2 and
            // 0.75 elapsed, 0.25 is left: the delay call is followed by one interval call in the
            // same frame, and 0.05 carries over.
            t->elapsed -= t->delay;
            t->useDelay = false;
            ++t->executed;
            auto cb = t->callback;
            cb(float(t->delay));
            if (t->removed) continue;
            // With repeat 2 the third call makes executed 3, which exceeds 2 and ends the timer. A
            // repeat of -1 never gets here.
            if (t->repeat >= 0 && t->executed > t->repeat) {
                t->removed = true;
                continue;
            }
        }
        if (t->interval <= 0) {
            // Every frame: report the frame's time.
            double e = t->elapsed;
            t->elapsed = 0;
            ++t->executed;
            auto cb = t->callback;
            cb(float(e));
            if (!t->removed && t->repeat >= 0 && t->executed > t->repeat) t->removed = true;
            continue;
        }
        // A long frame is caught up with several calls: interval 0.1 and a step of 0.25 give two
        // calls and leave 0.05. The removed flag is tested each round so that a callback can stop
        // the rest.
        while (!t->removed && t->elapsed + kEpsilon >= t->interval) {
            t->elapsed -= t->interval;
            ++t->executed;
            // A copy is called because rescheduling the same key from inside the callback assigns
            // over the stored function.
            auto cb = t->callback;
            cb(float(t->interval));
            if (!t->removed && t->repeat >= 0 && t->executed > t->repeat) t->removed = true;
        }
    }

    --s.updating;
    s.compact();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(impl_->queueMutex);
    impl_->queue.push_back(std::move(fn));
}

void Scheduler::runFunctionsInMainThread() {
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard<std::mutex> lock(impl_->queueMutex);
        // The lock is held only for the swap. A function may therefore queue another without
        // deadlock, and that one waits for the next drain.
        fns.swap(impl_->queue);
    }
    for (auto& fn : fns) fn();
}

void Scheduler::clearMainThreadQueue() {
    std::lock_guard<std::mutex> lock(impl_->queueMutex);
    impl_->queue.clear();
}

}  // namespace eng
