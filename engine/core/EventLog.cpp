/*
 * Appending, copying, draining and clearing lock one mutex around a single process-wide vector,
 * and each entry is stamped from the director's clock.
 */
#include "engine/core/EventLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Director.h"

namespace eng {

EventLog& EventLog::instance() {
    // Never deleted, so logging still works while other statics are being destroyed at exit.
    static EventLog* log = new EventLog();
    return *log;
}

void EventLog::add(const std::string& category, const std::string& what) {
    Clock* clock = Director::getInstance()->getClock();
    // Without a clock the entry is still kept, at time 0.
    double t = clock ? clock->monotonic() : 0.0;
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back({t, category, what});
}

std::vector<LoggedEvent> EventLog::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<LoggedEvent> out;
    // Swapping empties the log without copying entries, so the lock is held only briefly.
    out.swap(events_);
    return out;
}

std::vector<LoggedEvent> EventLog::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

void EventLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

}  // namespace eng
