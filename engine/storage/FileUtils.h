// Files: the asset pack's search paths and the writable folder (the XDG data folder on
// Linux unless set, always ending with a separator).
//
// Every read of a pack file goes through openFile, an SDL_RWops: on Android the pack is
// inside the APK, where SDL_RWFromFile reads relative names from the package's assets
// and no path of the file system reaches them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;

namespace eng {

class FileUtils {
public:
    static FileUtils* getInstance();
    // Resolves a pack file name through the search paths; returns "" when absent.
    std::string fullPathForFilename(const std::string& file) const;
    // A picture's file: in each search folder its density folder first (PictureDensity.h);
    // "" when absent. Other files never come from a density folder.
    std::string fullPathForPicture(const std::string& file) const;
    // 1 or 2: the picture set of the screen, chosen by its pixels per point.
    void setPictureDensity(int density) { pictureDensity_ = density; }
    int getPictureDensity() const { return pictureDensity_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    std::string getWritablePath() const;
    // The app's folder under the desktop's per-user data folder ("<name>/"), handed in by
    // the app before the writable folder is first asked for; without one the data folder
    // is named after the running program.
    void setDataFolderName(const std::string& name);
    // Adds the trailing separator and creates the folder; "" returns to the default.
    void setWritablePath(const std::string& path);

    bool isFileExist(const std::string& path) const;      // pack name or absolute path
    bool isDirectoryExist(const std::string& path) const;
    bool removeFile(const std::string& path);
    bool createDirectory(const std::string& path);
    // A pack name or absolute path opened for reading; null when absent. The caller owns
    // the stream (SDL_RWclose, or hand it to an SDL loader that frees it).
    SDL_RWops* openFile(const std::string& path) const;
    std::vector<uint8_t> getDataFromFile(const std::string& path) const;  // empty when missing
    std::string getStringFromFile(const std::string& path) const;
    bool writeStringToFile(const std::string& data, const std::string& path);
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);

private:
    FileUtils() = default;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    std::string dataFolderName_;
    int pictureDensity_ = 1;
};

}  // namespace eng
