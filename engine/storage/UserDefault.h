// The persistent key-value store: typed integer, boolean and string values with
// defaults. Every set is written through at once (temp file + fsync + rename), so a
// value set before the process is killed is there at the next start, and a kill in the
// middle of a write leaves the previous file whole. A corrupt file is reported once on
// stderr, moved aside, and the store starts from defaults; an entry of no known kind is
// skipped alone; a file that cannot be read (an I/O or permission error) is kept as it
// is and, like an unwritable folder, leaves values in memory for the run.
#pragma once
#include <map>
#include <mutex>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    // A store of its own in `folder` (absolute, ending with a separator), in the same
    // format and with the same care as the device's; the instance's file is `fileName`.
    explicit UserDefault(std::string folder, std::string fileName = "UserDefault.xml");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush() {}  // nothing to do: values are written through
    // Stored keys with their values as text (booleans "true"/"false"), sorted by key.
    std::map<std::string, std::string> dumpAsText();
    // The store's file path (in the writable folder).
    std::string getFilePath() const;
    // Forgets the loaded state so the next access reads the file again (new app instance).
    void reload();

private:
    UserDefault() = default;
    std::string folder_;  // "" for the writable folder
    std::string fileName_ = "UserDefault.xml";
    struct Entry { char type; std::string value; };  // 'i', 'b' or 's'
    void ensureLoaded();
    void save();
    void set(const std::string& key, char type, std::string value);
    std::mutex mutex_;
    bool loaded_ = false;
    bool writeFailureReported_ = false;
    bool unreadable_ = false;  // the file exists but could not be read: never overwrite it
    std::string loadedPath_;  // the file the values came from; a new writable folder reloads
    std::map<std::string, Entry> values_;
};

}  // namespace eng
