// One game per data folder. Each copy rewrites whole files of the folder (the key-value
// store above all), so two copies on one folder would each overwrite what the other
// saved: the first process holds the folder until it ends, and a later one leaves it
// alone. On a desktop or phone the hold is an advisory lock on a file inside the folder,
// which the system lets go of however the process ends (a crash never leaves the folder
// stuck); a host with means of its own (a browser's lock) installs another maker.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class DataFolderLock {
public:
    enum class Outcome {
        Held,           // this process holds the folder until the lock object goes
        HeldElsewhere,  // another process holds it
        Unavailable,    // no lock can be taken here (no locks on this file system, a read-only folder)
    };
    struct Result {
        Outcome outcome = Outcome::Unavailable;
        std::string detail;  // what was locked, or why not, for the one line a caller prints
    };

    virtual ~DataFolderLock() = default;
    // Takes `folder` (ending with a separator) for this process, without waiting.
    virtual Result acquire(const std::string& folder) = 0;

    // The lock a program takes on its folder; `name` is the program's (the lock file's
    // stem). A FileFolderLock unless a host installed its own maker.
    using Maker = std::function<std::unique_ptr<DataFolderLock>(const std::string& name)>;
    static std::unique_ptr<DataFolderLock> make(const std::string& name);
    static void setMaker(Maker maker);  // an empty maker returns to the file lock
};

// flock on "<folder><name>.lock", opened close-on-exec so a browser or helper the game
// starts never inherits the hold, and never through a link placed at that name. The file
// stays empty; the lock goes with the object (or the process).
class FileFolderLock : public DataFolderLock {
public:
    explicit FileFolderLock(const std::string& name) : name_(name) {}
    ~FileFolderLock() override;
    Result acquire(const std::string& folder) override;

private:
    std::string name_;
    int fd_ = -1;
};

}  // namespace eng
