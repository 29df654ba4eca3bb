#include "personal/Withdrawal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "common/Children.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "personal/Outbox.h"
#include "report/ActivityLog.h"
#include "report/ReportPictures.h"

namespace withdrawal {

std::string markerPath() { return eng::FileUtils::getInstance()->getWritablePath() + "withdrawal.pending"; }

bool begin() {
    const std::string path = markerPath();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (ok) {
        // The marker counts only once its name is on disk.
        const int dir = ::open(eng::FileUtils::getInstance()->getWritablePath().c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    } else {
        std::fprintf(stderr, "withdrawal: cannot write %s; a withdrawal cut short now is not finished later\n",
                     path.c_str());
    }
    return ok;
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
    std::fprintf(stderr, "withdrawal: finishing a withdrawal that was cut short\n");
    eng::UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 0);
    finish();
    return true;
}

}  // namespace withdrawal
