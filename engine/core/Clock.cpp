/*
 * Provides two interchangeable time sources: one follows the system's clocks, the other holds a
 * number that changes only when a driver advances it. Both block worker threads on a condition
 * variable and cut their sleeps short through a generation counter. In the virtual clock one mutex
 * guards the time, the counter and the set of wake times, so sleepers and driver see a consistent
 * state.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace eng {

namespace {

class RealClock : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double monotonic() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double epochSeconds() const override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    bool sleepFor(double seconds) override {
        std::unique_lock<std::mutex> lock(mutex_);
        // The counter is read under the lock, so wakeAll ends only sleeps already begun; a later
        // sleep takes the new value and runs its full time.
        unsigned gen = generation_;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        cv_.wait_until(lock, deadline, [&] { return generation_ != gen; });
        return generation_ == gen;
    }
    void wakeAll() override {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        cv_.notify_all();
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::mutex mutex_;
    std::condition_variable cv_;
    unsigned generation_ = 0;
};

}  // namespace

std::shared_ptr<Clock> makeRealClock() { return std::make_shared<RealClock>(); }

struct VirtualClock::Impl {
    mutable std::mutex mutex;
    std::condition_variable cv;
    double now = 0;
    double epochStart = 0;
    unsigned generation = 0;
    unsigned sleepers = 0;
    std::multiset<double> targets;  // wake times of the current sleepers
    std::condition_variable left;   // a sleeper returned
};

VirtualClock::VirtualClock(double epochStart) : impl_(std::make_unique<Impl>()) { impl_->epochStart = epochStart; }
VirtualClock::~VirtualClock() = default;

double VirtualClock::monotonic() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->now;
}

double VirtualClock::epochSeconds() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->epochStart + impl_->now;
}

bool VirtualClock::sleepFor(double seconds) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    double target = impl_->now + seconds;
    unsigned gen = impl_->generation;
    ++impl_->sleepers;
    // Several threads may share a wake time, so the iterator is kept to erase just this thread's
    // entry.
    auto slot = impl_->targets.insert(target);
    impl_->cv.wait(lock, [&] { return impl_->now >= target || impl_->generation != gen; });
    impl_->targets.erase(slot);
    --impl_->sleepers;
    impl_->left.notify_all();
    return impl_->generation == gen;
}

void VirtualClock::wakeAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->generation;
    impl_->cv.notify_all();
}

unsigned VirtualClock::sleepers() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->sleepers;
}

unsigned VirtualClock::advanceAndSettle(double seconds) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->now += seconds;
    unsigned due = 0;
    // The set is ordered, so counting stops at the first future target. From 1.0 advanced by 0.5,
    // targets 1.2, 1.5 and 2.0 give two due; with three sleepers, the wait below ends once one is
    // left.
    for (double t : impl_->targets) {
        if (t > impl_->now) break;
        ++due;
    }
    impl_->cv.notify_all();
    if (due == 0) return 0;
    const unsigned remaining = impl_->sleepers - due;
    // Waiting gives up the mutex, which the woken threads need to leave sleepFor; the limit is 200
    // ms of real time.
    impl_->left.wait_for(lock, std::chrono::milliseconds(200), [&] { return impl_->sleepers <= remaining; });
    return due;
}

void VirtualClock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->now += seconds;
    impl_->cv.notify_all();
}

}  // namespace eng
