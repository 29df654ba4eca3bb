// The persistent key-value store: typed integer, boolean and string values with
// defaults. Every set is written through at once (temp file + rename), so a value set
// before the process is killed is there at the next start. A corrupt file is reported
// once on stderr, moved aside, and the store starts from defaults; an unwritable folder
// keeps values in memory.
#pragma once
#include <map>
#include <mutex>
#include <string>

namespace eng {

class UserDefault {
public:
    static UserDefault* getInstance();
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    void flush() {}  // nothing to do: values are written through
    // "key=value" per stored key, sorted by key.
    std::map<std::string, std::string> dumpAsText();
    // The store's file path (in the writable folder).
    std::string getFilePath() const;
    // Forgets the loaded state so the next access reads the file again (new app instance).
    void reload();

private:
    UserDefault() = default;
    struct Entry { char type; std::string value; };  // 'i', 'b' or 's'
    void ensureLoaded();
    void save();
    std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, Entry> values_;
};

}  // namespace eng
