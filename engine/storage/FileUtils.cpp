#include "engine/storage/FileUtils.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/storage/PictureDensity.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Folders are kept absolute: a relative one given on the command line would otherwise
// be read against whatever the working folder is when a file is finally opened, and a
// folder path is joined with names by plain concatenation.
std::string withSeparator(std::string path) {
    if (!path.empty() && path.front() != '/') {
        std::error_code ec;
        fs::path abs = fs::absolute(path, ec);
        if (!ec) path = abs.lexically_normal().string();
    }
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool regularFile(const std::string& path) {
#ifdef __ANDROID__
    // Names inside the APK exist only for SDL's reader.
    if (!isAbsolute(path)) {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (rw) SDL_RWclose(rw);
        return rw != nullptr;
    }
#endif
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The running program's file name, for a data folder the app did not name.
std::string programName() {
    std::error_code ec;
    const std::string name = fs::read_symlink("/proc/self/exe", ec).filename().string();
    return ec || name.empty() ? "app" : name;
}

// The one place the writable folder comes from: the app's internal storage on a phone;
// on a desktop the app's folder (named by the app) in the folder a user expects per-app
// data in, $XDG_DATA_HOME, else ~/.local/share.
std::string defaultWritablePath(const std::string& appFolder) {
#ifdef __ANDROID__
    if (const char* internal = SDL_AndroidGetInternalStoragePath()) return withSeparator(internal);
#endif
    const std::string folder = (appFolder.empty() ? programName() : appFolder) + "/";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && xdg[0] == '/') return withSeparator(xdg) + folder;
    const char* home = std::getenv("HOME");
    if (home && *home) return withSeparator(home) + ".local/share/" + folder;
    return withSeparator(fs::temp_directory_path().string()) + folder;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return "";
    if (isAbsolute(file)) return regularFile(file) ? file : "";
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + file;
        if (regularFile(candidate)) return candidate;
    }
    return "";
}

std::string FileUtils::fullPathForPicture(const std::string& file) const {
    if (file.empty() || isAbsolute(file) || pictureDensity_ < 2) return fullPathForFilename(file);
    for (const std::string& candidate : pictureCandidates(searchPaths_, file, pictureDensity_))
        if (regularFile(candidate)) return candidate;
    return "";
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths)
        if (!p.empty()) searchPaths_.push_back(withSeparator(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::string p = withSeparator(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        // Computed lazily so that a test or the command line can set it before first use.
        const_cast<FileUtils*>(this)->setWritablePath(defaultWritablePath(dataFolderName_));
    }
    return writablePath_;
}

void FileUtils::setDataFolderName(const std::string& name) { dataFolderName_ = name; }

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSeparator(path);
    if (writablePath_.empty()) return;  // back to the default, computed on next use
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    if (ec) std::fprintf(stderr, "cannot create the data folder %s: %s\n", writablePath_.c_str(), ec.message().c_str());
}

bool FileUtils::isFileExist(const std::string& path) const { return !fullPathForFilename(path).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    if (isAbsolute(path)) return fs::is_directory(path, ec);
    for (const std::string& dir : searchPaths_)
        if (fs::is_directory(dir + path, ec)) return true;
    return false;
}

bool FileUtils::removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

SDL_RWops* FileUtils::openFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    return full.empty() ? nullptr : SDL_RWFromFile(full.c_str(), "rb");
}

namespace {

template <class Bytes>
Bytes readAll(SDL_RWops* rw) {
    Bytes out;
    if (!rw) return out;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        out.resize(size_t(size));
        out.resize(SDL_RWread(rw, out.data(), 1, out.size()));
    } else {
        // Streams that do not know their size are read to their end.
        char buf[16384];
        for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;) out.insert(out.end(), buf, buf + n);
    }
    SDL_RWclose(rw);
    return out;
}

}  // namespace

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& path) const {
    return readAll<std::vector<uint8_t>>(openFile(path));
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    return readAll<std::string>(openFile(path));
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    return writeStringToFile(std::string(data.begin(), data.end()), path);
}

}  // namespace eng
