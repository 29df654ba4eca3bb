// A thread-safe record of what the app did that a person could notice outside the
// picture: sounds and music, URLs opened, HTTP requests, host-bridge calls. The audio,
// net and platform layers append to it; the headless driver reads and clears it.
#pragma once
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct LoggedEvent {
    double time;           // engine clock (monotonic seconds)
    std::string category;  // "effect", "music", "url", "http", "bridge", ...
    std::string what;      // e.g. "play n3.mp3", "stop", "POST https://..."
};

class EventLog {
public:
    static EventLog& instance();
    void add(const std::string& category, const std::string& what);
    std::vector<LoggedEvent> take();            // returns and clears
    std::vector<LoggedEvent> snapshot() const;  // returns without clearing
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedEvent> events_;
};

}  // namespace eng
