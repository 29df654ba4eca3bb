/*
 * Locates the folder of picture and sound files, judges whether it can be used, and words the
 * message for when it cannot. locateAssetPack picks a folder and records where it looked;
 * checkAssetPack then reads that folder's list and counts what is there; assetPackError combines
 * both results. An empty folder from the first step passes through the other two as "nothing
 * found".
 */
#include "engine/storage/AssetPack.h"
#include "engine/core/AppNames.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/storage/FileUtils.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kListName = "manifest.tsv";

// The folder holding the running program, from SDL (it knows each platform's way).
fs::path programFolder() {
    // SDL allocates this string and the caller must free it, so it is copied into the path first.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path p(base);
    SDL_free(base);
    return p;
}

bool hasList(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kListName, ec);
}

// A checkout is recognised by the pack generator beside its sources; the program sits a
// few levels below it (build/release/<program>, build/release/tests/test_x).
fs::path checkoutPack(const fs::path& from) {
    // SDL's folder ends with a separator, and the first parent_path() only strips that. From
    // /src/build/release/tests/ the five looks are that path, the same without the slash,
    // /src/build/release, /src/build and /src, so the limit just reaches the root of the checkout.
    std::error_code ec;
    fs::path dir = from;
    for (int up = 0; up < 5 && !dir.empty(); ++up) {
        if (fs::is_regular_file(dir / "tools/assets/build_pack.py", ec) && fs::is_regular_file(dir / "assets/manifest.json", ec))
            return dir / "build/assets";
        // The parent of the root folder is the root itself, which ends the climb.
        fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return {};
}

// Makes the path absolute and folds "..", so /usr/bin/../share/x is reported as /usr/share/x. It
// works on the text alone, so the folder need not exist; if no absolute form can be had, the path
// is tidied as given.
std::string normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal().string();
}

}  // namespace

AssetPackLocation locateAssetPack(const std::string& commandLine, const std::string& variable) {
    AssetPackLocation loc;
    const fs::path exe = programFolder();
    const fs::path checkout = exe.empty() ? fs::path() : checkoutPack(exe);
    // An unknown program folder counts as not installed, so the error text then gives the advice
    // for a checkout.
    loc.installed = !exe.empty() && checkout.empty();
    std::string chosen = commandLine;
    if (chosen.empty() && !variable.empty()) {
        const char* env = std::getenv(variable.c_str());
        if (env && *env) chosen = env;
    }
    if (!chosen.empty()) {
        // A folder the user named is the one they mean: never replaced by another pack.
        loc.folder = normal(chosen);
        loc.tried.push_back(loc.folder);
        loc.named = true;
        return loc;
    }
    // The order decides: the shared folder wins over the checkout's build when both hold a list.
    // With no program folder nothing is tried and `tried` stays empty.
    std::vector<fs::path> candidates;
    if (!exe.empty()) {
        candidates.push_back(exe / "../share" / appNames().program);
        if (!checkout.empty()) candidates.push_back(checkout);
    }
    for (const fs::path& c : candidates) {
        loc.tried.push_back(normal(c));
        // Only the presence of the list is tested here; a pack with missing files is still chosen,
        // and checkAssetPack judges it.
        if (hasList(c)) {
            loc.folder = loc.tried.back();
            return loc;
        }
    }
    return loc;
}

AssetPackCheck checkAssetPack(const std::string& folder) {
    AssetPackCheck check;
    if (folder.empty()) {
        check.problem = "no asset pack found";
        return check;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        check.problem = "the folder does not exist";
        return check;
    }
    const std::string dir = folder.back() == '/' ? folder : folder + "/";
    FileUtils* fu = FileUtils::getInstance();
    const std::string list = fu->getStringFromFile(dir + kListName);
    if (list.empty()) {
        check.problem = std::string("it has no list of its files (") + kListName + ")";
        return check;
    }
    // The file name is the text before the first tab; a line without a tab is taken whole, because
    // find() then returns npos. Blank lines are skipped and not counted.
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, line.find('\t'));
        if (name.empty()) continue;
        ++check.listed;
        if (!fu->isFileExist(dir + name)) ++check.missing;
    }
    // Losing some files is tolerated: with 200 listed and 3 missing the pack stays usable if
    // strings.plist is there. The empty list is tested first, since 0 missing of 0 listed would
    // otherwise match the next case.
    if (check.listed == 0) {
        check.problem = std::string("its list of files (") + kListName + ") is empty";
    } else if (check.missing == check.listed) {
        check.problem = "none of the files it lists is there";
    } else if (!fu->isFileExist(dir + "strings.plist")) {
        // Without the text table every screen would be blank.
        check.problem = "its text table (strings.plist) is missing";
    } else {
        check.usable = true;
    }
    return check;
}

std::string assetPackError(const AssetPackLocation& where, const AssetPackCheck& check, const std::string& package,
                           const std::string& variable) {
    std::ostringstream out;
    if (where.folder.empty()) {
        out << "No asset pack was found. Looked in:";
        for (const std::string& t : where.tried) out << "\n  " << t;
        if (where.tried.empty()) out << " (nowhere: the program's folder is unknown)";
    } else {
        out << "The asset pack in " << where.folder << " cannot be used: " << check.problem << ".";
    }
    // A folder the user named gets different advice even in an installed program, because
    // reinstalling would not mend that folder.
    if (where.installed && !where.named) {
        // A parent who installed the game has no source folder to build anything in.
        out << "\nThe installation of " << package << " is damaged: its pictures and sounds are missing."
            << "\nReinstall it (from the Debian package: sudo apt install --reinstall " << package << ").";
    } else if (where.installed) {
        out << "\nName the folder of a complete pack with --assets DIR or " << variable << ",";
        out << "\nor leave both out to use the installed one.";
    } else {
        out << "\nBuild the pack with \"make assets\" in the source folder (or tools/assets/build_pack.py --out DIR),"
            << "\nor name a built pack with --assets DIR or " << variable << ".";
    }
    return out.str();
}

}  // namespace eng
