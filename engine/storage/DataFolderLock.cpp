/*
 * Keeps two processes from using one data folder at once, by holding an flock on a file inside it.
 * make() asks the installed maker first and falls back to FileFolderLock, so setMaker must run
 * before make() to have an effect.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {
DataFolderLock::Maker& maker() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static DataFolderLock::Maker m;
    return m;
}
}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::make(const std::string& name) {
    if (maker()) return maker()(name);
    return std::make_unique<FileFolderLock>(name);
}

void DataFolderLock::setMaker(Maker m) { maker() = std::move(m); }

FileFolderLock::~FileFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result FileFolderLock::acquire(const std::string& folder) {
    // Drops a hold from an earlier call; otherwise its descriptor would leak and block this
    // object's own new attempt.
    if (fd_ >= 0) ::close(fd_);
    const std::string path = folder + name_ + ".lock";
    const int flags = O_CLOEXEC | O_NOFOLLOW;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A folder that cannot be written may still hold the file from an earlier run, and a
    // lock needs no write access.
    if (fd_ < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) fd_ = ::open(path.c_str(), O_RDONLY | flags);
    if (fd_ < 0) return {Outcome::Unavailable, path + ": " + std::strerror(errno)};
    int rc;
    do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return {Outcome::Held, path};
    // Saved first, because close() may overwrite errno.
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err == EWOULDBLOCK) return {Outcome::HeldElsewhere, path};
    return {Outcome::Unavailable, path + ": " + std::strerror(err)};
}

}  // namespace eng
