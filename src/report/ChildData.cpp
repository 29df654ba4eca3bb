#include "report/ChildData.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/Children.h"
#include "engine/storage/UserDefault.h"
#include "report/ActivityLog.h"

namespace fs = std::filesystem;

namespace ChildData {

namespace {

// The first child's records in the data folder: the database with its journals and the
// copies set aside as damaged (with their pictures), and the tracing pictures.
bool isRecordFile(const std::string& name) {
    static const std::regex picture("image_-?[0-9]+_[0-9]+\\.png(\\.part)?");
    return name.rfind("user_record.db3", 0) == 0 || std::regex_match(name, picture);
}

int removeFirstChildsFiles(const std::string& folder) {
    eng::UserDefault* device = eng::UserDefault::getInstance();
    for (const auto& [key, value] : device->dumpAsText())
        if (Children::isChildKey(key)) device->deleteValueForKey(key);
    int left = 0;
    std::error_code ec;
    std::vector<fs::path> doomed;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (isRecordFile(entry.path().filename().string())) doomed.push_back(entry.path());
    for (const fs::path& path : doomed) {
        // Only what is really there: a link is removed as a link, never followed.
        if (fs::remove_all(path, ec) == static_cast<std::uintmax_t>(-1) || ec) ++left;
    }
    return left + ActivityLog::removeFilesIn(folder);
}

}  // namespace

int remove(int folder) {
    if (!Children::find(folder)) return -1;
    const std::string path = Children::folderPath(folder);
    int left = 0;
    // The open log may be this child's: closed before its file goes.
    if (folder == Children::current()) left += ActivityLog::get().removeFiles();
    if (folder == 0) {
        left += removeFirstChildsFiles(path);
    } else if (!path.empty()) {
        std::error_code ec;
        fs::remove_all(path, ec);
        if (ec) ++left;
    }
    if (left) {
        std::fprintf(stderr, "children: %d files of a removed child could not be deleted\n", left);
        return left;
    }
    Children::forget(folder);
    return 0;
}

}  // namespace ChildData
