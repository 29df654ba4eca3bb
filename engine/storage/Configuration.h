// The text table: a dictionary read from an XML plist. A missing or corrupt file, or
// a missing key, gives empty texts; the first miss of each key is logged once.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

// A plist value: string, integer, real, boolean, array or dictionary.
struct PlistValue {
    enum class Type { NONE, STRING, INTEGER, REAL, BOOLEAN, ARRAY, DICT } type = Type::NONE;
    std::string str;
    double number = 0;
    bool boolean = false;
    std::vector<PlistValue> array;
    std::map<std::string, PlistValue> dict;
    std::string asString() const;  // numbers and booleans converted; others empty
};

// Parses plist XML; returns a NONE value and sets `error` on malformed input.
PlistValue parsePlist(const std::string& xml, std::string* error = nullptr);

class Configuration {
public:
    static Configuration* getInstance();
    bool loadConfigFile(const std::string& file);  // merges the file's top-level dict
    bool hasKey(const std::string& key) const;
    std::string getString(const std::string& key) const;  // "" when missing
    const PlistValue* getValue(const std::string& key) const;
    void clear();

private:
    Configuration() = default;
    std::map<std::string, PlistValue> values_;
    mutable std::set<std::string> missReported_;  // each missing key is logged once
};

}  // namespace eng
