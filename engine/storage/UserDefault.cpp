#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "engine/storage/FileUtils.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "UserDefault.xml";

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

// Writes `data` so that `path` holds either its old content or the new one, never a
// mix: a temp file in the same folder, flushed to disk, then renamed over the target.
bool writeAtomically(const std::string& path, const std::string& data, std::string* error) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    if (!ok) *error = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        *error = std::strerror(errno);
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        *error = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder; sync it so it survives a power cut too.
    const std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool parseInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = int(v);
    return true;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

std::string UserDefault::getFilePath() const { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void UserDefault::ensureLoaded() {
    const std::string path = getFilePath();
    if (loaded_ && path == loadedPath_) return;
    loaded_ = true;
    loadedPath_ = path;
    writeFailureReported_ = false;
    values_.clear();

    std::error_code ec;
    fs::remove(path + ".tmp", ec);  // left by a write that was cut short; the old file is whole
    if (!fs::exists(path, ec)) return;

    pugi::xml_document doc;
    // Whitespace-only texts and carriage returns are values too: keep them as written.
    pugi::xml_parse_result parsed =
        doc.load_file(path.c_str(), (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
    pugi::xml_node root = doc.child("userDefault");
    std::string problem;
    if (!parsed)
        problem = parsed.description();
    else if (!root)
        problem = "no <userDefault> element";

    std::map<std::string, Entry> loaded;
    if (problem.empty()) {
        for (pugi::xml_node item : root.children()) {
            if (item.type() != pugi::node_element) continue;
            const std::string kind = item.name();
            const char type = kind == "int" ? 'i' : kind == "bool" ? 'b' : kind == "string" ? 's' : 0;
            pugi::xml_attribute key = item.attribute("key");
            if (!type || !key) {
                problem = "unexpected entry <" + kind + ">";
                break;
            }
            loaded[key.value()] = Entry{type, item.text().get()};
        }
    }
    if (!problem.empty()) {
        const std::string aside = path + ".corrupt-" + std::to_string(long(std::time(nullptr)));
        fs::rename(path, aside, ec);
        std::fprintf(stderr, "the stored settings %s are unreadable (%s); kept as %s, starting from defaults\n",
                     path.c_str(), problem.c_str(), ec ? "is (could not move it)" : aside.c_str());
        return;
    }
    values_ = std::move(loaded);
}

void UserDefault::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("userDefault");
    for (const auto& [key, entry] : values_) {
        const char* kind = entry.type == 'i' ? "int" : entry.type == 'b' ? "bool" : "string";
        pugi::xml_node item = root.append_child(kind);
        item.append_attribute("key") = key.c_str();
        // Keep leading/trailing spaces and newlines of typed texts exactly.
        item.append_child(pugi::node_pcdata).set_value(entry.value.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string error;
    if (!writeAtomically(loadedPath_, out.str(), &error)) {
        if (!writeFailureReported_)
            std::fprintf(stderr, "cannot write the stored settings %s (%s); values are kept for this run only\n",
                         loadedPath_.c_str(), error.c_str());
        writeFailureReported_ = true;
    } else {
        writeFailureReported_ = false;
    }
}

void UserDefault::set(const std::string& key, char type, std::string value) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == type && it->second.value == value) return;
    values_[key] = Entry{type, std::move(value)};
    save();
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second.type == 'b') return it->second.value == "true" ? 1 : 0;
    int v;
    return parseInt(it->second.value, &v) ? v : defaultValue;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (it->second.value == "true") return true;
    if (it->second.value == "false") return false;
    int v;
    return parseInt(it->second.value, &v) ? v != 0 : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.value;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, 'i', std::to_string(value)); }
void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, 'b', value ? "true" : "false"); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, 's', value); }

bool UserDefault::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    return values_.count(key) != 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    if (values_.erase(key)) save();
}

std::map<std::string, std::string> UserDefault::dumpAsText() {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureLoaded();
    std::map<std::string, std::string> out;
    for (const auto& [key, entry] : values_) out[key] = entry.value;
    return out;
}

void UserDefault::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    loadedPath_.clear();
    values_.clear();
}

}  // namespace eng
