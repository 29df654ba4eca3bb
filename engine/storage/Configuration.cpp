/*
 * Reads XML plists into trees of PlistValue and serves their top-level entries as a table of texts
 * looked up by key. loadConfigFile finds a file and hands its contents to parsePlist, which lets
 * pugixml build the document and walks it through parseNode and parseDict; the entries then move
 * into the one shared Configuration. getString goes through getValue, which also remembers the
 * keys it missed. No lock guards that shared state.
 */
#include "engine/storage/Configuration.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// Declared ahead because parseDict and parseNode call each other for nested values.
bool parseNode(const pugi::xml_node& node, PlistValue* out, std::string* error);

// Pairs each key with the element after it, so two keys in a row or a key at the end fail. On
// failure `out` may hold the entries read so far; parsePlist throws them away.
bool parseDict(const pugi::xml_node& node, PlistValue* out, std::string* error) {
    out->type = PlistValue::Type::DICT;
    std::string pendingKey;
    bool haveKey = false;
    for (pugi::xml_node child : node.children()) {
        // Whitespace between elements arrives as text nodes, because parsePlist asks pugixml to
        // keep it.
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        if (name == "key") {
            if (haveKey) {
                *error = "key \"" + pendingKey + "\" has no value";
                return false;
            }
            pendingKey = child.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            *error = "<" + name + "> in a dict without a <key>";
            return false;
        }
        PlistValue value;
        if (!parseNode(child, &value, error)) return false;
        // A key repeated within one dict keeps its last value.
        out->dict[pendingKey] = std::move(value);
        haveKey = false;
    }
    if (haveKey) {
        *error = "key \"" + pendingKey + "\" has no value";
        return false;
    }
    return true;
}

bool parseNode(const pugi::xml_node& node, PlistValue* out, std::string* error) {
    const std::string name = node.name();
    if (name == "dict") return parseDict(node, out, error);
    if (name == "string") {
        out->type = PlistValue::Type::STRING;
        out->str = node.text().get();
        return true;
    }
    if (name == "integer" || name == "real") {
        const std::string text = node.text().get();
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        // strtod leaves `end` at the first character it could not use: "12px" stops at the p and
        // is refused, while a space or line break after the digits passes.
        if (text.empty() || (end && *end != '\0' && *end != ' ' && *end != '\n')) {
            *error = "<" + name + "> holds \"" + text + "\", not a number";
            return false;
        }
        out->type = name == "integer" ? PlistValue::Type::INTEGER : PlistValue::Type::REAL;
        // An integer written as "3.9" is stored as 3, and "-3.9" as -3; `str` keeps the text as
        // written.
        out->number = name == "integer" ? std::trunc(v) : v;
        out->str = text;
        return true;
    }
    if (name == "true" || name == "false") {
        out->type = PlistValue::Type::BOOLEAN;
        out->boolean = name == "true";
        return true;
    }
    if (name == "array") {
        out->type = PlistValue::Type::ARRAY;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue item;
            if (!parseNode(child, &item, error)) return false;
            out->array.push_back(std::move(item));
        }
        return true;
    }
    if (name == "date" || name == "data") {  // kept as their text
        out->type = PlistValue::Type::STRING;
        out->str = node.text().get();
        return true;
    }
    *error = "unknown plist element <" + name + ">";
    return false;
}

}  // namespace

// Numbers are formatted from `number`, not from `str`, and %g keeps six significant digits: a real
// 0.1234567 comes out as 0.123457.
std::string PlistValue::asString() const {
    switch (type) {
        case Type::STRING: return str;
        case Type::INTEGER: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(number));
            return buf;
        }
        case Type::REAL: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", number);
            return buf;
        }
        case Type::BOOLEAN: return boolean ? "true" : "false";
        default: return "";
    }
}

PlistValue parsePlist(const std::string& xml, std::string* error) {
    std::string problem;
    PlistValue result;
    pugi::xml_document doc;
    // Texts are shown as written: keep whitespace-only strings.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        problem = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    } else {
        pugi::xml_node top = doc.child("plist");
        // Without a plist element the document itself is searched, so a bare dict also loads.
        if (!top) top = doc;
        pugi::xml_node value;
        for (pugi::xml_node child : top.children())
            if (child.type() == pugi::node_element) {
                value = child;
                break;
            }
        if (!value)
            problem = "no value in the plist";
        else if (!parseNode(value, &result, &problem))
            result = PlistValue();
    }
    if (!problem.empty()) {
        result = PlistValue();
        if (error) *error = problem;
    } else if (error) {
        error->clear();
    }
    return result;
}

Configuration* Configuration::getInstance() {
    static Configuration instance;
    return &instance;
}

bool Configuration::loadConfigFile(const std::string& file) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty()) {
        std::fprintf(stderr, "text table %s not found; texts will be empty\n", file.c_str());
        return false;
    }
    std::string error;
    PlistValue root = parsePlist(fu->getStringFromFile(path), &error);
    // Catches both a failed parse, which leaves type NONE, and a valid plist of another type; only
    // the first sets `error`.
    if (root.type != PlistValue::Type::DICT) {
        std::fprintf(stderr, "text table %s is unreadable (%s); texts will be empty\n", path.c_str(),
                     error.empty() ? "its top level is not a dict" : error.c_str());
        return false;
    }
    // Keys already loaded are overwritten by this file's values; keys it lacks stay.
    for (auto& [key, value] : root.dict) values_[key] = std::move(value);
    return true;
}

bool Configuration::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::string Configuration::getString(const std::string& key) const {
    const PlistValue* v = getValue(key);
    return v ? v->asString() : std::string();
}

const PlistValue* Configuration::getValue(const std::string& key) const {
    auto it = values_.find(key);
    // The pointer leads into the table itself, so it must not be used after clear().
    if (it != values_.end()) return &it->second;
    if (missReported_.insert(key).second) std::fprintf(stderr, "text key \"%s\" is missing\n", key.c_str());
    return nullptr;
}

// Forgetting the misses too lets a key still absent after a reload be logged again.
void Configuration::clear() {
    values_.clear();
    missReported_.clear();
}

}  // namespace eng
