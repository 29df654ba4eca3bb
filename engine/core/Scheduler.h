// Per-target schedules (interval callbacks and per-frame update) and the thread-safe
// queue of functions to run on the main thread.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    // repeat: number of extra repeats, -1 forever; delay before the first call.
    void schedule(std::function<void(float)> callback, void* target, float interval, int repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void unscheduleAllForTarget(void* target);
    void scheduleUpdate(std::function<void(float)> callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    // Runs every due callback; callbacks may (un)schedule freely.
    void update(float dt);
    // Thread-safe: fn runs on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> fn);
    void runFunctionsInMainThread();  // drains the queue (called by update)
    void setTimeScale(float scale);
    // Drops every schedule and update (between app instances in one process).
    void unscheduleAll();
    // Drops queued main-thread functions without running them.
    void clearMainThreadQueue();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
