// Files: the asset pack's search paths and the writable folder (the XDG data folder on
// Linux unless set, always ending with a separator).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Resolves a pack file name through the search paths; returns "" when absent.
    std::string fullPathForFilename(const std::string& file) const;
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    std::string getWritablePath() const;
    // Adds the trailing separator and creates the folder; "" returns to the default.
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;      // pack name or absolute path
    bool isDirectoryExist(const std::string& path) const;
    bool removeFile(const std::string& path);
    bool createDirectory(const std::string& path);
    std::vector<uint8_t> getDataFromFile(const std::string& path) const;  // empty when missing
    std::string getStringFromFile(const std::string& path) const;
    bool writeStringToFile(const std::string& data, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);

private:
    FileUtils() = default;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace eng
