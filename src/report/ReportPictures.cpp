/*
 * Forms the numbered picture names and deletes the files in the writable folder whose names fit
 * that pattern.
 */
#include "report/ReportPictures.h"

#include <filesystem>
#include <system_error>

#include "engine/storage/FileUtils.h"

namespace ReportPictures {

std::string name(int n) { return "parent_report_" + std::to_string(n) + ".png"; }

int removeAll() {
    namespace fs = std::filesystem;
    const std::string prefix = "parent_report_", suffix = ".png";
    int left = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(eng::FileUtils::getInstance()->getWritablePath(), ec)) {
        const std::string file = entry.path().filename().string();
        // Something must stand between prefix and suffix: "parent_report_.png" has 14 + 4 = 18
        // characters and is skipped.
        if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0 ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string n = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (n.find_first_not_of("0123456789") != std::string::npos) continue;
        // remove returns false without an error when the file is already gone, which does not
        // count as left.
        if (!fs::remove(entry.path(), ec) && ec) ++left;
    }
    return left;
}

}  // namespace ReportPictures
