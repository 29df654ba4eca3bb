#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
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
// Writes `data` so that `path` holds either its old content or the new one, never a
// mix: a temp file in the same folder, flushed to disk, then renamed over the target.
// Whatever sits at the usual temp name (a folder, say) only moves the temp file aside.
bool writeAtomically(const std::string& path, const std::string& data, std::string* error) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        std::string unique = path + ".tmp-XXXXXX";
        fd = ::mkostemp(unique.data(), O_CLOEXEC);
        if (fd >= 0) {
            tmp = unique;
            ::fchmod(fd, 0644);
        }
    }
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

// 0 with the whole file in `out`, or the errno of what failed (ENOENT: there is none).
int readWhole(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return 0;
}

// Only plain decimal text as the store writes it: no blanks, no trailing characters, and
// within the range of an int; anything else reads as the caller's default.
bool parseInt(const std::string& text, int* out) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) return false;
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

UserDefault::UserDefault(std::string folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

std::string UserDefault::getFilePath() const {
    return (folder_.empty() ? FileUtils::getInstance()->getWritablePath() : folder_) + fileName_;
}

void UserDefault::ensureLoaded() {
    const std::string path = getFilePath();
    if (loaded_ && path == loadedPath_) return;
    loaded_ = true;
    loadedPath_ = path;
    writeFailureReported_ = false;
    unreadable_ = false;
    values_.clear();

    // Temp files left by writes that were cut short; the old file is whole. Only plain
    // files go: anything else of that name is left alone and no longer stands in the way.
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    const std::string tmpPrefix = fileName_ + ".tmp";
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(tmpPrefix, 0) == 0 && fs::is_regular_file(entry.symlink_status(ec))) fs::remove(entry.path(), ec);
    }

    std::string text;
    if (const int err = readWhole(path, text); err != 0) {
        if (err == ENOENT || err == ENOTDIR) return;  // no file there (yet)
        // Not the same as a damaged file: what it holds may be fine. It stays as it is, and
        // this run neither reads nor overwrites it.
        unreadable_ = true;
        std::fprintf(stderr, "cannot read the stored settings %s (%s); the file is kept and values last for this run only\n",
                     path.c_str(), std::strerror(err));
        return;
    }

    pugi::xml_document doc;
    // Whitespace-only texts and carriage returns are values too: keep them as written.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                    (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol);
    pugi::xml_node root = doc.child("userDefault");
    std::string problem;
    if (!parsed)
        problem = parsed.description();
    else if (!root)
        problem = "no <userDefault> element";

    if (!problem.empty()) {
        const std::string aside = path + ".corrupt-" + std::to_string(long(std::time(nullptr)));
        fs::rename(path, aside, ec);
        std::fprintf(stderr, "the stored settings %s are unreadable (%s); kept as %s, starting from defaults\n",
                     path.c_str(), problem.c_str(), ec ? "is (could not move it)" : aside.c_str());
        return;
    }
    int skipped = 0;
    for (pugi::xml_node item : root.children()) {
        if (item.type() != pugi::node_element) continue;
        const std::string kind = item.name();
        const char type = kind == "int" ? 'i' : kind == "bool" ? 'b' : kind == "string" ? 's' : 0;
        pugi::xml_attribute key = item.attribute("key");
        if (!type || !key) {
            ++skipped;  // one strange entry costs only itself
            continue;
        }
        values_[key.value()] = Entry{type, item.text().get()};
    }
    if (skipped)
        std::fprintf(stderr, "the stored settings %s hold %d entries of no known kind; skipped\n", path.c_str(), skipped);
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
    if (unreadable_) return;  // said at load: the file that could not be read stays untouched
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
