// The one clock that the scheduler, actions, transitions, audio durations, worker
// sleeps and "now" read. Real time in the window; virtual time headless, advanced by
// the driver frame by frame, so headless runs are deterministic.
#pragma once
#include <memory>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start (monotonic).
    virtual double monotonic() const = 0;
    // Seconds since the Unix epoch (wall clock; virtual clocks start at a fixed epoch
    // and advance with virtual time).
    virtual double epochSeconds() const = 0;
    // Blocks the calling (worker) thread until `seconds` of this clock have passed, or
    // until wake() is called during shutdown. Returns false when woken early.
    virtual bool sleepFor(double seconds) = 0;
    virtual void wakeAll() = 0;
};

std::shared_ptr<Clock> makeRealClock();

class VirtualClock : public Clock {
public:
    explicit VirtualClock(double epochStart);
    ~VirtualClock() override;
    double monotonic() const override;
    double epochSeconds() const override;
    bool sleepFor(double seconds) override;
    void wakeAll() override;
    void advance(double seconds);  // wakes sleepers whose time has come
    // Advances and waits (briefly, bounded) until the sleepers it woke have returned
    // from sleepFor; returns how many it woke. The driver uses it so that a worker's
    // result reaches the main thread in the same frame on every run.
    unsigned advanceAndSettle(double seconds);
    unsigned sleepers() const;  // threads inside sleepFor right now

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
