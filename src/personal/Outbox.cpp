/*
 * Keeps form requests as files and posts them until the service gives a final answer. add writes
 * the file and sends at once when consent stands or the path needs none; otherwise the item waits
 * for tick, whose sendDue picks what is due. resume rebuilds the list from the folder and starts
 * the ticking. Each answer is handled twice: a hook on the network worker deletes the file and
 * clears its name from flying_, under a mutex, and settled then updates items_ and statuses_,
 * which have no lock and must stay out of that hook.
 */
#include "personal/Outbox.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "common/Settings.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;

namespace {
// Written by writeFile and compared byte for byte by readRequest. If it changes, files already
// waiting no longer match and resume moves them aside unsent.
const char* kHeader = "plumtally outbox 1\n";
const char* kSuffix = ".post";
const char* kAside = "aside";
const char* kScheduleKey = "outbox";
// The header and the path line of a request fit in this many bytes.
constexpr size_t kHeadBytes = 512;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The kinds matter to resume: an unreadable file stays where it is for a later attempt, while one
// too large or without the right form is moved aside.
enum class FileCheck { Request, TooLarge, NotARequest, Unreadable };

// "plumtally outbox 1", "path=/app/...", an empty line, then the body as it is posted.
// The size and the header are checked before anything else of the file is read; `body`
// null reads the path only.
FileCheck readRequest(const std::string& file, std::string& path, std::string* body) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    if (ec) return FileCheck::Unreadable;
    if (size > Outbox::kMaxFileBytes) return FileCheck::TooLarge;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return FileCheck::Unreadable;
    char head[kHeadBytes];
    const size_t got = std::fread(head, 1, std::min<uintmax_t>(sizeof head, size), f);
    const std::string text(head, got);
    const std::string header = kHeader;
    const size_t line = header.size();
    const size_t end = text.find('\n', line);
    // The order of the tests matters: the header match proves the text is long enough for the
    // comparison at `line`, which would throw beyond the end. For "path=/app/delAccount.php" the
    // header takes 19 bytes, the path starts at 24, its newline is at 43 and the body starts at
    // 45.
    bool ok = text.compare(0, header.size(), header) == 0 && end != std::string::npos &&
              text.compare(line, 5, "path=") == 0 && end + 1 < text.size() && text[end + 1] == '\n';
    if (ok) path = text.substr(line + 5, end - line - 5);
    ok = ok && !path.empty() && path[0] == '/';
    if (ok && body) {
        *body = text.substr(end + 2);
        // The first read has usually taken part of the body already. A 700-byte file gives 512
        // bytes at first, leaving 188 to append; if fewer arrive, the file does not count as a
        // request.
        const size_t rest = size_t(size) - got;
        const size_t had = body->size();
        body->resize(had + rest);
        ok = std::fread(body->data() + had, 1, rest, f) == rest;
    }
    std::fclose(f);
    return ok ? FileCheck::Request : FileCheck::NotARequest;
}

// "<12-digit UTC seconds>-<6-digit sequence>.post"
bool stampOf(const std::string& name, long long& stamp, unsigned& seq) {
    // Does not look at the suffix, which the caller has tested. The field widths match the padding
    // used in newFileName.
    return std::sscanf(name.c_str(), "%12lld-%6u", &stamp, &seq) == 2;
}
}  // namespace

Outbox& Outbox::get() {
    static Outbox outbox;
    return outbox;
}

std::string Outbox::folder() const { return eng::FileUtils::getInstance()->getWritablePath() + "outbox/"; }

// With nothing stored the defaults give 0, so consent does not stand. A question put during this
// run blocks sending even if the stored values would allow it.
bool Outbox::consentStands() const {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    return !askedThisRun_ && store->getIntegerForKey("appUseTime_new", 0) > 0 &&
           !store->getBoolForKey("isBaseMode", false);
}

void Outbox::consentAsked() { askedThisRun_ = true; }

void Outbox::consentDecided(bool agreed) {
    // A refusal leaves the flag set, so requests that need consent stay held until a later
    // agreement or the next resume.
    if (agreed) askedThisRun_ = false;
}

// Such a request passes the consent test in add and sendDue, and dropConsentedRequests keeps it.
bool Outbox::alwaysSent(const std::string& path) { return path == "/app/delAccount.php"; }

double Outbox::retryDelay(int failures) {
    if (failures <= 0) return 0;
    double delay = 5.0;
    // Doubles from 5 seconds: 1 failure gives 5, 2 give 10, 7 give 320, and 8 would give 640 but
    // are cut to 600. Stopping at the limit keeps the loop short however many failures there are.
    for (int i = 1; i < failures && delay < 600.0; ++i) delay *= 2;
    return std::min(delay, 600.0);
}

Outbox::Reply Outbox::classify(const eng::network::HttpResponse& response) {
    const long code = response.getResponseCode();
    if (code >= 200 && code < 300) return response.isSucceed() ? Reply::Accepted : Reply::Retry;
    // A redirect is not followed: the request would go somewhere the app was not told of.
    if (code >= 300 && code < 400) return Reply::Refused;
    // A 404 is final, as sending the same request again would not change it, while a 503 falls
    // through to a retry.
    if (code >= 400 && code < 500 && code != 408 && code != 429) return Reply::Refused;
    return Reply::Retry;  // no answer, a time-out, "too many requests" or a server fault
}

void Outbox::sayOnce(const std::string& cause, const std::string& line) {
    // The cause is the key, not the line: refusals with codes 400 and 404 print one line each, a
    // second 404 prints nothing. resume empties the set.
    if (said_.insert(cause).second) std::fprintf(stderr, "outbox: %s\n", line.c_str());
}

bool Outbox::flying(const std::string& file) const {
    std::lock_guard<std::mutex> lock(flyingMutex_);
    return flying_.count(file) > 0;
}

void Outbox::setStatus(unsigned id, Status status) {
    // Never adds an entry. Requests loaded by resume have none, so their status stays Unknown.
    auto it = statuses_.find(id);
    if (it != statuses_.end()) it->second = status;
}

Outbox::Status Outbox::status(unsigned ticket) const {
    auto it = statuses_.find(ticket);
    return it == statuses_.end() ? Status::Unknown : it->second;
}

bool Outbox::writeFile(const Item& item, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    // The request is written under a temporary name and renamed once it is flushed to disk, so a
    // file with the final suffix is complete. resume deletes a leftover temporary file.
    const std::string temp = item.file + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot create " + temp;
        return false;
    }
    const std::string head = std::string(kHeader) + "path=" + item.path + "\n\n";
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(item.body.data(), 1, item.body.size(), f) == item.body.size() && std::fflush(f) == 0 &&
              fsync(fileno(f)) == 0;
    // fclose stands first so that the file is closed even after a failed write; its own failure
    // counts as well, since buffered data may be lost there.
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

// Names sort in the order the requests were made, also across app instances in the same
// second and when the clock has gone back since the last one.
std::string Outbox::newFileName() {
    long long stamp = static_cast<long long>(std::time(nullptr));
    unsigned seq = 1;
    // After stamp 100 with sequence 3, a clock showing 95 or 100 gives 100 and 4, while 101 starts
    // again at 1. Zero padding makes the text order match the number order.
    if (stamp <= lastStamp_) {
        stamp = lastStamp_;
        seq = lastSeq_ + 1;
    }
    char name[64];
    std::error_code ec;
    for (;; ++seq) {
        std::snprintf(name, sizeof name, "%012lld-%06u%s", stamp, seq, kSuffix);
        if (!fs::exists(folder() + name, ec)) break;
    }
    lastStamp_ = stamp;
    lastSeq_ = seq;
    return name;
}

unsigned Outbox::add(const std::string& path, const std::string& body) {
    Item item;
    item.id = ++sequence_;
    item.path = path;
    item.body = body;
    item.file = folder() + newFileName();
    std::string error;
    const bool stored = writeFile(item, error);
    if (!stored) {
        // Kept in memory for this run and sent once: it cannot outlive the app.
        sayOnce("unstored", error + "; the forms of this run are sent once, directly, without a copy on disk");
        // An empty file name marks an item without a copy on disk: the hook in send then has
        // nothing to delete, and settled gives up after one failure instead of retrying.
        item.file.clear();
    }
    statuses_[item.id] = stored ? Status::Waiting : Status::Sending;
    items_.push_back(item);
    if (alwaysSent(path) || consentStands()) send(items_.back());
    return item.id;
}

// Tests deletion as well as creation, because a delivered request whose file could not be removed
// would be sent again at the next start.
bool Outbox::folderWritable() {
    std::error_code ec;
    fs::create_directories(folder(), ec);
    const std::string probe = folder() + ".probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return ::unlink(probe.c_str()) == 0;
}

void Outbox::resume() {
    // Replies to requests sent before this point carry the old number and are ignored by settled.
    // flying_ is kept on purpose, as it tells which files the worker still holds, and sequence_
    // runs on so that an old ticket cannot match a new request.
    ++generation_;
    items_.clear();
    statuses_.clear();
    said_.clear();
    now_ = 0;
    askedThisRun_ = false;
    lastStamp_ = 0;
    lastSeq_ = 0;
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string file = entry.path().string();
        if (endsWith(file, ".tmp")) {
            fs::remove(entry.path(), ec);  // cut short by a kill; its request was never sent
        } else if (endsWith(file, kSuffix) && entry.is_regular_file(ec)) {
            files.push_back(file);
            long long stamp = 0;
            unsigned seq = 0;
            if (stampOf(entry.path().filename().string(), stamp, seq) &&
                (stamp > lastStamp_ || (stamp == lastStamp_ && seq > lastSeq_))) {
                lastStamp_ = stamp;
                lastSeq_ = seq;
            }
        }
    }
    // Names begin with the padded time, so sorting them puts the oldest request first, and sendDue
    // goes through items_ in that order.
    std::sort(files.begin(), files.end());
    if (!files.empty() && !folderWritable()) {
        sayOnce("unwritable", std::to_string(files.size()) + " requests wait in " + folder() +
                                  ", which cannot be written; none is sent, as none could be removed once delivered");
        files.clear();
    }
    size_t tooLarge = 0, notRequests = 0, stuck = 0;
    for (const std::string& file : files) {
        Item item;
        item.file = file;
        const FileCheck check = readRequest(file, item.path, &item.body);
        if (check == FileCheck::Unreadable) continue;
        if (check != FileCheck::Request) {
            // Has to come before the counters change, since both being zero is what marks the
            // first file to set aside.
            if (!tooLarge && !notRequests) fs::create_directories(folder() + kAside, ec);
            (check == FileCheck::TooLarge ? tooLarge : notRequests)++;
            const fs::path to = fs::path(folder()) / kAside / fs::path(file).filename();
            fs::rename(file, to, ec);
            if (ec) ++stuck;
            continue;
        }
        item.id = ++sequence_;
        // The reply to this request will be dropped for its old generation, so sendDue watches
        // flying_ to learn when it is over. Without the mark it would be sent a second time.
        if (flying(file)) item.inFlight = item.adopted = true;  // on its way since an earlier instance
        items_.push_back(std::move(item));
    }
    const std::string aside = folder() + kAside + "/";
    if (notRequests)
        sayOnce("not a request", std::to_string(notRequests) + " files are not requests (no request header); moved to " +
                                     aside + ", not read again");
    if (tooLarge)
        sayOnce("too large", std::to_string(tooLarge) + " files are larger than any request; moved to " + aside +
                                 ", not read again");
    if (stuck) sayOnce("not moved", std::to_string(stuck) + " of them could not be moved and are left as they are");

    if (eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler()) {
        // Removes the entry of an earlier resume first, so that one tick runs and now_ does not
        // advance twice as fast.
        scheduler->unschedule(kScheduleKey, this);
        scheduler->schedule([this](float dt) { tick(dt); }, this, 1.0f, -1, 0.0f, false, kScheduleKey);
    }
    sendDue();
}

// Deletes waiting requests that depend on consent, from disk and from memory, and returns how many
// files could not be deleted. A reply still to come for one of them finds no item in settled and
// is ignored.
int Outbox::dropConsentedRequests() {
    int left = 0;
    std::error_code ec;
    auto drop = [&](const fs::path& file) {
        // remove also returns false for a file that is already gone, which the worker may cause;
        // that sets no error and is not counted.
        if (!fs::remove(file, ec) && ec) ++left;
    };
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        const std::string file = entry.path().string();
        if (endsWith(file, ".tmp")) {
            drop(entry.path());
        } else if (endsWith(file, kSuffix)) {
            std::string path;
            // A file that cannot be read as a request goes too, since nothing shows that it may
            // stay.
            if (readRequest(file, path, nullptr) != FileCheck::Request || !alwaysSent(path)) drop(entry.path());
        }
    }
    // Files set aside may hold a typed text as well.
    for (const auto& entry : fs::directory_iterator(folder() + kAside, ec)) drop(entry.path());
    fs::remove(folder() + kAside, ec);
    items_.erase(std::remove_if(items_.begin(), items_.end(), [](const Item& i) { return !alwaysSent(i.path); }),
                 items_.end());
    return left;
}

void Outbox::tick(float dt) {
    // Retry times are measured in seconds ticked since resume, not by the clock, so setting the
    // device time does not shift them.
    now_ += dt;
    sendDue();
}

void Outbox::sendDue() {
    // A request an earlier instance of this process sent: settled once the worker is done
    // with it (its file is gone when the service answered for good).
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->adopted && it->inFlight && !flying(it->file)) {
            std::error_code ec;
            // A file that still exists means the answer was not final, so this counts as a failure
            // and the item returns to the normal retry schedule.
            if (!fs::exists(it->file, ec)) {
                it = items_.erase(it);
                continue;
            }
            it->adopted = it->inFlight = false;
            ++it->failures;
            it->dueAt = now_ + retryDelay(it->failures);
        }
        ++it;
    }
    const bool consent = consentStands();
    for (Item& item : items_)
        if (!item.inFlight && item.dueAt <= now_ && (consent || alwaysSent(item.path))) send(item);
}

void Outbox::send(Item& item) {
    using namespace eng::network;
    const Settings& settings = Settings::get();
    if (settings.serviceEndpoint.rfind("https://", 0) != 0) {
        sayOnce("insecure", "the service endpoint \"" + settings.serviceEndpoint + "\" is not https://; nothing is sent");
        // Infinity is never reached by now_, so sendDue passes over the item. The file stays, and
        // the next resume loads it afresh.
        item.dueAt = std::numeric_limits<double>::infinity();  // the setting is read once per run
        return;
    }
    auto* request = new (std::nothrow) HttpRequest();
    // The item keeps its due time and is not marked in flight, so the next sendDue tries again.
    if (!request) return;
    request->setUrl(settings.serviceEndpoint + item.path);
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData(item.body.data(), item.body.size());
    // The hook and the callback get copies of the file name, id and generation, not the item:
    // items_ may move or erase it before the answer comes.
    const std::string file = item.file;
    // The copy on disk goes as soon as the service has answered for good, on the worker,
    // so an app that ends before the completion runs does not send it a second time.
    request->setSettledHook([this, file](const HttpResponse& response) {
        if (file.empty()) return;
        // The file goes before its name leaves flying_. In the other order sendDue could find an
        // adopted request landed with its file still there, and send it again.
        if (classify(response) != Reply::Retry) std::remove(file.c_str());
        std::lock_guard<std::mutex> lock(flyingMutex_);
        flying_.erase(file);
    });
    const unsigned generation = generation_;
    const unsigned id = item.id;
    request->setResponseCallback([this, id, generation](HttpRequest*, HttpResponse* response) {
        if (response) settled(id, generation, classify(*response), response->getResponseCode());
    });
    // Both marks are set before the request is handed over, because the worker may finish at once;
    // a name inserted after its removal would stay in flying_ and look in flight for good.
    item.inFlight = true;
    if (!file.empty()) {
        std::lock_guard<std::mutex> lock(flyingMutex_);
        flying_.insert(file);
    }
    HttpClient* client = HttpClient::getInstance();
    client->setSSLVerification(settings.caBundle);
    client->send(request);
    request->release();
}

void Outbox::settled(unsigned id, unsigned generation, Reply reply, long code) {
    if (generation != generation_) return;  // a request of an earlier app instance
    auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.id == id; });
    if (it == items_.end()) return;
    if (reply == Reply::Accepted) {
        setStatus(id, Status::Accepted);
        items_.erase(it);
        return;
    }
    if (reply == Reply::Refused) {
        sayOnce("refused " + std::to_string(code), "the service refused a request (HTTP " + std::to_string(code) +
                                                       "); it is removed and not sent again");
        setStatus(id, Status::Undelivered);
        items_.erase(it);
        return;
    }
    if (it->file.empty()) {
        sayOnce("lost", "a request sent without a copy on disk did not reach the service; it is not sent again");
        setStatus(id, Status::Undelivered);
        items_.erase(it);
        return;
    }
    // Back to waiting, with the file kept. A first failure at 40 seconds makes the item due at 45;
    // a second at 46 moves that to 56.
    it->inFlight = false;
    ++it->failures;
    it->dueAt = now_ + retryDelay(it->failures);
}
