// Form posts that survive a lost network and the app's end. Each request is written to
// its own file in "outbox/" of the writable folder (temporary name, flushed, renamed)
// before it is sent, and the file is removed only when the server answers with a 2xx.
// Requests that fail are sent again while the app runs, after a delay that doubles from
// 5 s up to 10 minutes, and at every later start. Deletion requests (the account
// deletion and the consent withdrawal) are always sent; every other form only while
// consent stands (given, not basic mode), so a withdrawal or a later refusal stops them
// while they wait. The files hold the exact body that is posted and nothing else of the
// app; nothing of the typed text reaches a log.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class Outbox {
public:
    struct Item {
        unsigned id = 0;
        std::string file;  // full path of its file in the outbox folder
        std::string path;  // service path, e.g. "/app/addComment.php"
        std::string body;  // the exact bytes posted
        bool always = false;
        bool inFlight = false;
        int failures = 0;
        double dueAt = 0;  // seconds on the outbox's own clock
    };

    static Outbox& get();

    // Stores the request and sends it at once when allowed. False only when it could not
    // be stored (it is then still sent once, so nothing is lost that could be sent).
    bool add(const std::string& path, const std::string& body);
    // A new app instance: forgets what was in memory, reads the folder again, removes
    // half-written files, and starts the retry clock on the running director.
    void resume();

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
    void settled(unsigned id, unsigned generation, bool accepted);
    bool writeFile(const Item& item, std::string& error);

    std::vector<Item> items_;
    double now_ = 0;
    unsigned generation_ = 0;
    unsigned sequence_ = 0;
    bool insecureReported_ = false;
    bool askedThisRun_ = false;
};
