#include "engine/core/Clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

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
    impl_->cv.wait(lock, [&] { return impl_->now >= target || impl_->generation != gen; });
    return impl_->generation == gen;
}

void VirtualClock::wakeAll() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ++impl_->generation;
    impl_->cv.notify_all();
}

void VirtualClock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->now += seconds;
    impl_->cv.notify_all();
}

}  // namespace eng
