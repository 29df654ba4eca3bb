/*
 * Queues form posts on disk and in memory and sends them until the server accepts them. add()
 * writes a file and tries to send at once; resume() rebuilds the queue from the folder and starts
 * a clock whose ticks call sendDue(). Each send reports back to settled(), which drops the item or
 * sets its next due time. Items are matched by id, and a generation number separates requests
 * begun before the latest resume() from current ones. resume() has to run before retries can
 * happen, as it schedules the ticks.
 */
#include "personal/Outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <limits>

#include "app/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;

namespace {
const char* kHeader = "plumtally outbox 1\n";
const char* kSuffix = ".post";
const char* kScheduleKey = "outbox";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "plumtally outbox 1", "path=/app/...", an empty line, then the body as it is posted.
bool parse(const std::string& text, std::string& path, std::string& body) {
    // After the header comes, for example, "path=/app/addComment.php", then two line feeds. The
    // body starts behind the second and is taken unchanged, so it may be empty or contain line
    // breaks itself.
    const std::string header = kHeader;
    if (text.compare(0, header.size(), header) != 0) return false;
    const size_t line = header.size();
    const size_t end = text.find('\n', line);
    if (end == std::string::npos || text.compare(line, 5, "path=") != 0) return false;
    path = text.substr(line + 5, end - line - 5);
    if (path.empty() || path[0] != '/' || end + 1 >= text.size() || text[end + 1] != '\n') return false;
    body = text.substr(end + 2);
    return true;
}
}  // namespace

Outbox& Outbox::get() {
    static Outbox outbox;
    return outbox;
}

std::string Outbox::folder() const { return eng::FileUtils::getInstance()->getWritablePath() + "outbox/"; }

bool Outbox::consentStands() const {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    return !askedThisRun_ && store->getIntegerForKey("appUseTime_new", 0) > 0 &&
           !store->getBoolForKey("isBaseMode", false);
}

void Outbox::consentAsked() { askedThisRun_ = true; }

void Outbox::consentDecided(bool agreed) {
    // A refusal leaves the flag as it is, so after the dialog was shown consentStands() stays
    // false until the user agrees or resume() runs.
    if (agreed) askedThisRun_ = false;
}

bool Outbox::alwaysSent(const std::string& path) { return path == "/app/delAccount.php"; }

double Outbox::retryDelay(int failures) {
    if (failures <= 0) return 0;
    double delay = 5.0;
    // One failure gives 5 s, two give 10 s and seven give 320 s. The eighth would give 640 s and
    // is cut to 600 s; the loop stops there, so a large count costs nothing.
    for (int i = 1; i < failures && delay < 600.0; ++i) delay *= 2;
    return std::min(delay, 600.0);
}

bool Outbox::writeFile(const Item& item, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // The unfinished file has another suffix, so resume() cannot take it for a request. The rename
    // puts the complete file in place in one step.
    const std::string temp = item.file + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot create " + temp;
        return false;
    }
    const std::string head = std::string(kHeader) + "path=" + item.path + "\n\n";
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // an incomplete file.
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(item.body.data(), 1, item.body.size(), f) == item.body.size() && std::fflush(f) == 0 &&
              fsync(fileno(f)) == 0;
    // fclose() stands first so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temp.c_str(), item.file.c_str()) != 0) ok = false;
    if (!ok) {
        error = "cannot write " + item.file;
        std::remove(temp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is.
    int dir = ::open(folder().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Outbox::add(const std::string& path, const std::string& body) {
    Item item;
    item.id = ++sequence_;
    item.path = path;
    item.body = body;
    std::error_code ec;
    char name[64];
    do {
        // The zero-padded time makes name order follow time order, which resume() relies on when
        // it sorts. The counter separates requests of the same second; as it starts again with
        // each process, the loop also checks the folder.
        std::snprintf(name, sizeof name, "%012lld-%06u%s", static_cast<long long>(std::time(nullptr)), ++sequence_,
                      kSuffix);
    } while (fs::exists(folder() + name, ec));
    item.file = folder() + name;
    std::string error;
    const bool stored = writeFile(item, error);
    if (!stored) {
        // Kept in memory for this run; it cannot outlive the app.
        std::fprintf(stderr, "outbox: %s; the request is sent without a copy on disk\n", error.c_str());
        // An empty name tells the hook in send() that there is no file to remove.
        item.file.clear();
    }
    items_.push_back(item);
    if (alwaysSent(path) || consentStands()) send(items_.back());
    return stored;
}

void Outbox::resume() {
    // Replies to requests sent before this point carry the old number and are ignored by
    // settled().
    ++generation_;
    items_.clear();
    now_ = 0;
    askedThisRun_ = false;
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code passed, a folder that does not exist yet yields no entries instead of
    // throwing.
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string file = entry.path().string();
        if (endsWith(file, ".tmp")) {
            fs::remove(entry.path(), ec);  // cut short by a kill; its request was never sent
        } else if (endsWith(file, kSuffix) && entry.is_regular_file(ec)) {
            files.push_back(file);
        }
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Item item;
        item.id = ++sequence_;
        item.file = file;
        const std::string text = eng::FileUtils::getInstance()->getStringFromFile(file);
        if (!parse(text, item.path, item.body)) {
            std::fprintf(stderr, "outbox: %s is not a request; left as it is\n", file.c_str());
            continue;
        }
        items_.push_back(std::move(item));
    }
    if (eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler()) {
        scheduler->unschedule(kScheduleKey, this);
        scheduler->schedule([this](float dt) { tick(dt); }, this, 1.0f, -1, 0.0f, false, kScheduleKey);
    }
    sendDue();
}

void Outbox::tick(float dt) {
    now_ += dt;
    sendDue();
}

void Outbox::sendDue() {
    // Asked anew on each pass, so a change of consent affects waiting items from the next tick on.
    const bool consent = consentStands();
    for (Item& item : items_)
        if (!item.inFlight && item.dueAt <= now_ && (consent || alwaysSent(item.path))) send(item);
}

void Outbox::send(Item& item) {
    using namespace eng::network;
    const Settings& settings = Settings::get();
    if (settings.serviceEndpoint.rfind("https://", 0) != 0) {
        if (!insecureReported_)
            std::fprintf(stderr, "forms: the service endpoint \"%s\" is not https://; nothing is sent\n",
                         settings.serviceEndpoint.c_str());
        insecureReported_ = true;
        // An infinite due time keeps sendDue() from picking the item again. Its file stays, and
        // resume() reads it back with a due time of 0.
        item.dueAt = std::numeric_limits<double>::infinity();  // the setting is read once per run
        return;
    }
    auto* request = new (std::nothrow) HttpRequest();
    // The item is not yet marked as in flight, so a later tick tries again.
    if (!request) return;
    request->setUrl(settings.serviceEndpoint + item.path);
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData(item.body.data(), item.body.size());
    // Copied, because the hook may run after the item has left the queue.
    const std::string file = item.file;
    // The copy on disk goes as soon as the server has taken the request, on the worker,
    // so an app that ends before the completion runs does not send it a second time.
    request->setSettledHook([file](const HttpResponse& response) {
        if (!file.empty() && response.isSucceed() && response.getResponseCode() / 100 == 2) std::remove(file.c_str());
    });
    const unsigned generation = generation_;
    const unsigned id = item.id;
    // The callback carries the id, not a reference to the item, since adding or erasing items
    // moves the others within the vector.
    request->setResponseCallback([this, id, generation](HttpRequest*, HttpResponse* response) {
        settled(id, generation, response && response->isSucceed() && response->getResponseCode() / 100 == 2);
    });
    item.inFlight = true;
    HttpClient* client = HttpClient::getInstance();
    client->setSSLVerification(settings.caBundle);
    client->send(request);
    request->release();
}

void Outbox::settled(unsigned id, unsigned generation, bool accepted) {
    if (generation != generation_) return;  // a request of an earlier app instance
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
    if (it == items_.end()) return;
    if (accepted) {
        items_.erase(it);
        return;
    }
    it->inFlight = false;
    // Counted before the delay is computed, so a first failure waits 5 s and not 0.
    ++it->failures;
    it->dueAt = now_ + retryDelay(it->failures);
}
