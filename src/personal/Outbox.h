// Form posts that survive a lost network and the app's end. Each request is written to
// its own file in "outbox/" of the writable folder (temporary name, flushed, renamed)
// before it is sent, and the file is removed once the service has answered for good: a
// 2xx takes it, a redirect or a 4xx other than 408 and 429 refuses it (one line says so;
// a refused request is never sent again). Time-outs, 408, 429, 5xx and network faults
// are sent again while the app runs, after a delay that doubles from 5 s up to 10
// minutes, and at every later start, oldest first. Deletion requests (the account
// deletion and the consent withdrawal) are always sent; every other form only while
// consent stands (given, not basic mode), and a withdrawal deletes those still waiting.
// The files hold the exact body that is posted and nothing else of the app; nothing of
// the typed text reaches a log.
//
// A folder that cannot be written sends none of the requests waiting in it (each would
// go out again at every start, as none could be removed); the forms of such a run are
// sent once, directly. A file that is not a request (its header, or a size far above any
// form) is moved to "outbox/aside/" and never read again.
#pragma once
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace eng::network {
class HttpResponse;
}

class Outbox {
public:
    struct Item {
        unsigned id = 0;
        std::string file;  // full path of its file in the outbox folder; "" when sent directly
        std::string path;  // service path, e.g. "/app/addComment.php"
        std::string body;  // the exact bytes posted
        bool inFlight = false;
        bool adopted = false;  // in flight since an earlier app instance of this process
        int failures = 0;
        double dueAt = 0;  // seconds on the outbox's own clock
    };

    // What the service's answer means for a request.
    enum class Reply { Accepted, Refused, Retry };
    static Reply classify(const eng::network::HttpResponse& response);

    // Where a request made in this app instance stands, for the sent dialogs.
    enum class Status {
        Unknown,      // not a request of this app instance
        Waiting,      // kept on this device until the service takes it
        Sending,      // sent directly (no copy could be kept), no answer yet
        Accepted,     // the service took it
        Undelivered,  // refused by the service, or sent directly and lost
    };

    // Files larger than this are not requests (the largest form is a few kilobytes).
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static Outbox& get();

    // Stores the request and sends it at once when allowed; returns its ticket for
    // status(). A request that cannot be stored is sent once, directly.
    unsigned add(const std::string& path, const std::string& body);
    Status status(unsigned ticket) const;
    // A new app instance: forgets what was in memory, reads the folder again, removes
    // half-written files, and starts the retry clock on the running director. A request
    // still on its way from an earlier instance of this process is not sent again.
    void resume();
    // Consent withdrawn: every waiting request that consent covered is deleted, on disk
    // and in memory, with the files set aside; the deletion requests stay. Returns the
    // files that could not be deleted.
    int dropConsentedRequests();

    // Consent as the menu keeps it: not basic mode, and agreed: "appUseTime_new" above 0,
    // except while the first-start dialog asks again (the count rises before the answer).
    bool consentStands() const;
    // The menu shows the first-start dialog; consent is open until the user agrees.
    void consentAsked();
    // Called with every consent decision reported to the host activity.
    void consentDecided(bool agreed);
    // Requests that go out whatever consent says.
    static bool alwaysSent(const std::string& path);
    // Delay before the next attempt after `failures` failed ones.
    static double retryDelay(int failures);

    const std::vector<Item>& items() const { return items_; }
    std::string folder() const;

private:
    Outbox() = default;
    void tick(float dt);
    void sendDue();
    void send(Item& item);
    void settled(unsigned id, unsigned generation, Reply reply, long code);
    void setStatus(unsigned id, Status status);
    bool writeFile(const Item& item, std::string& error);
    std::string newFileName();
    bool folderWritable();
    // One line per cause and app instance, however many requests or files share it.
    void sayOnce(const std::string& cause, const std::string& line);
    bool flying(const std::string& file) const;

    std::vector<Item> items_;
    std::map<unsigned, Status> statuses_;
    std::set<std::string> said_;
    double now_ = 0;
    unsigned generation_ = 0;
    unsigned sequence_ = 0;
    // The newest file name's parts: names only grow, even when the clock goes back.
    long long lastStamp_ = 0;
    unsigned lastSeq_ = 0;
    bool askedThisRun_ = false;
    // Files handed to the HTTP client whose transfer is not over: shared with the worker,
    // kept across app instances of the process.
    mutable std::mutex flyingMutex_;
    std::set<std::string> flying_;
};
