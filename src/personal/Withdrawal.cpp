#include "personal/Withdrawal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "common/Children.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "menu/ConsentReport.h"
#include "personal/AppPackage.h"
#include "personal/FormRequest.h"
#include "personal/Outbox.h"
#include "report/ActivityLog.h"
#include "report/ReportPictures.h"

namespace withdrawal {

std::string markerPath() { return eng::FileUtils::getInstance()->getWritablePath() + "withdrawal.pending"; }

namespace {
const char* kBegun = "begun";
const char* kRequested = "requested";

// Replaces the marker's content with `stage` and syncs it (and, for a new marker, its
// name). A kill while it is rewritten leaves a marker that counts as "begun".
bool writeMarker(const char* stage) {
    const std::string path = markerPath();
    const std::string text = std::string(stage) + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (ok) {
        // The marker counts only once its name is on disk.
        const int dir = ::open(eng::FileUtils::getInstance()->getWritablePath().c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        // PLUMTALLY_WITHDRAWAL_STOP=<stage> stops the process (SIGSTOP) once the marker says
        // <stage>, so that a test can kill it at exactly that point of a withdrawal.
        const char* stop = std::getenv("PLUMTALLY_WITHDRAWAL_STOP");
        if (stop && std::strcmp(stop, stage) == 0) ::raise(SIGSTOP);
    }
    return ok;
}

bool markerSaysRequested() {
    std::ifstream in(markerPath());
    std::string stage;
    std::getline(in, stage);
    return stage == kRequested;
}
}  // namespace

bool begin() {
    const bool ok = writeMarker(kBegun);
    if (!ok)
        std::fprintf(stderr, "withdrawal: cannot write %s; a withdrawal cut short now is not finished later\n",
                     markerPath().c_str());
    return ok;
}

unsigned queueRequest(const std::string& userId) {
    return formpost::post("/app/delAccount.php", {{"packge", kAppPackage}, {"userid", userId}});
}

void requested(unsigned ticket) {
    // A request sent without a copy on disk is lost with the process: the marker keeps
    // saying "begun" so that the next start queues it again.
    const Outbox::Status status = Outbox::get().status(ticket);
    if (status != Outbox::Status::Waiting && status != Outbox::Status::Accepted) return;
    if (!writeMarker(kRequested))
        std::fprintf(stderr, "withdrawal: cannot rewrite %s; a withdrawal cut short now sends its request again\n",
                     markerPath().c_str());
}

// Every child's log goes: the open one of the child playing, and the others' files.
int removeEveryActivityLog() {
    int left = ActivityLog::get().removeFiles();
    for (const Child& child : Children::all())
        if (child.folder != Children::current()) left += ActivityLog::removeFilesIn(Children::folderPath(child.folder));
    return left;
}

void finish() {
    const int left = Outbox::get().dropConsentedRequests() + removeEveryActivityLog() + ReportPictures::removeAll();
    if (left) {
        std::fprintf(stderr, "withdrawal: %d files could not be deleted; tried again at the next start\n", left);
        return;  // the marker stays
    }
    std::remove(markerPath().c_str());
}

bool finishIfCutShort() {
    if (!eng::FileUtils::getInstance()->isFileExist(markerPath())) return false;
    const bool wasRequested = markerSaysRequested();
    std::fprintf(stderr, "withdrawal: finishing a withdrawal that was cut short%s\n",
                 wasRequested ? "" : "; its request and its report to the host are made again");
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("appUseTime_new", 0);
    if (!wasRequested) {
        // The same body the withdrawal screen queues; the outbox's drop in finish() keeps it.
        const unsigned ticket = queueRequest(store->getStringForKey("user_id", ""));
        reportConsent(false);
        requested(ticket);
    }
    finish();
    return true;
}

}  // namespace withdrawal
