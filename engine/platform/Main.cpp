#include "engine/platform/Main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/core/AppNames.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/ErrorScreen.h"
#include "engine/platform/SdlWindow.h"
#include "engine/storage/AssetPack.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/testing/Driver.h"

namespace eng {

namespace {

std::string joined(const std::vector<std::string>& items, const char* between) {
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : between) + i;
    return out;
}

void printHelp(const ProgramInfo& info) {
    std::printf(
        "Usage: %s [options]\n"
        "\n"
        "Options:\n"
        "  --help               show this help and exit\n"
        "  --version            show the version and exit\n"
        "  --data-dir DIR       folder for saved progress and records (default: the user's data folder)\n"
        "  --assets DIR         folder of the asset pack (default: $%s, else\n"
        "                       ../share/%s beside the program, else the checkout's build/assets)\n"
        "  --size WxH           window size in points (default: the size it had last time, else fitted\n"
        "                       to the display)\n"
        "  --fullscreen         start full screen (F11 switches)\n"
        "  --windowed           start in a window (the default, unless it was left full screen)\n"
        "  --lang LANG          %s; without it $%s, else the language a parent chose,\n"
        "                       else the system's (LC_ALL, LC_MESSAGES, LANG)\n"
        "  --headless --play FILE\n"
        "                       play a step file without a window and print what it observes\n"
        "  --print-store        print the saved values as key=value lines and exit\n",
        info.name.c_str(), info.assetsVariable.c_str(), info.name.c_str(), joined(info.languages, " or ").c_str(),
        info.languageVariable.c_str());
}

// Accepts exactly number, x or X, number. The last %c catches trailing text: "800x480" converts
// three items and passes, "800x480p" converts four and "800x" two, so both fail. Each side must
// lie between 16 and 16384 inclusive. On failure w and h keep their old values.
bool parseSize(const std::string& s, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// Takes the data folder for this process before anything in it is read or written.
// False when another copy holds it (this one must end); a folder that cannot be locked
// is said once and used all the same.
bool claimDataFolder(const ProgramInfo& info, std::unique_ptr<DataFolderLock>& lock) {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    lock = DataFolderLock::make(info.name);
    const DataFolderLock::Result r = lock->acquire(folder);
    switch (r.outcome) {
        case DataFolderLock::Outcome::Held: return true;
        case DataFolderLock::Outcome::HeldElsewhere:
            std::fprintf(stderr,
                         "%s: the game is already open on the data folder %s (%s is held); this copy ends without "
                         "touching it\n",
                         info.name.c_str(), folder.c_str(), r.detail.c_str());
            return false;
        case DataFolderLock::Outcome::Unavailable:
            std::fprintf(stderr,
                         "%s: cannot lock the data folder (%s); the game runs, but a second copy would not be kept off "
                         "it\n",
                         info.name.c_str(), r.detail.c_str());
            return true;
    }
    return true;
}

}  // namespace

static int runOnce(int argc, char** argv, const ProgramInfo& info,
                   std::function<std::unique_ptr<Application>()> factory, std::unique_ptr<DataFolderLock>& lock);

// Every way the app ends (its own end call, the window closed, SIGTERM, which the window
// backend turns into a close) returns here: posts still under way get a bounded time to
// finish before the process exits and the TLS library cleans up. The data folder stays
// held until then, since a post that finishes removes its file from the folder.
int runProgram(int argc, char** argv, const ProgramInfo& info,
               std::function<std::unique_ptr<Application>()> factory) {
    setAppNames({.program = info.name, .variablePrefix = info.variablePrefix});
    std::unique_ptr<DataFolderLock> lock;
    const int rc = runOnce(argc, argv, info, std::move(factory), lock);
    network::HttpClient::destroyInstance(2.0);
    return rc;
}

static int runOnce(int argc, char** argv, const ProgramInfo& info,
                   std::function<std::unique_ptr<Application>()> factory, std::unique_ptr<DataFolderLock>& lock) {
    std::string dataDir, assetsDir, playFile;
    int width = 800, height = 480;
    bool headless = false, printStore = false, fullscreen = false, sizeGiven = false, fullscreenGiven = false;
    Application::setRequestedLanguage("");

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs %s\n", info.name.c_str(), a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            printHelp(info);
            return 0;
        } else if (a == "--version") {
            std::printf("%s %s\n", info.name.c_str(), info.version.c_str());
            return 0;
        } else if (a == "--data-dir") {
            const char* v = value("a folder");
            if (!v) return 2;
            dataDir = v;
        } else if (a == "--assets") {
            const char* v = value("a folder");
            if (!v) return 2;
            assetsDir = v;
        } else if (a == "--size") {
            const char* v = value("WxH");
            if (!v) return 2;
            if (!parseSize(v, width, height)) {
                std::fprintf(stderr, "%s: bad size \"%s\" (expected e.g. 800x480)\n", info.name.c_str(), v);
                return 2;
            }
            sizeGiven = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            fullscreen = a == "--fullscreen";  // the last one given wins
            fullscreenGiven = true;
        } else if (a == "--lang") {
            const std::string langs = joined(info.languages, " or ");
            const char* v = value(langs.c_str());
            if (!v) return 2;
            if (std::find(info.languages.begin(), info.languages.end(), v) == info.languages.end()) {
                std::fprintf(stderr, "%s: unknown language \"%s\" for --lang (there are: %s)\n", info.name.c_str(), v,
                             joined(info.languages, ", ").c_str());
                return 2;
            }
            Application::setRequestedLanguage(v);
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--play") {
            const char* v = value("a step file");
            if (!v) return 2;
            playFile = v;
        } else if (a == "--print-store") {
            printStore = true;
        } else {
            std::fprintf(stderr, "%s: unknown option \"%s\" (see --help)\n", info.name.c_str(), a.c_str());
            return 2;
        }
    }

    FileUtils* fu = FileUtils::getInstance();
    if (!dataDir.empty()) fu->setWritablePath(dataDir);
    auto windowOptions = [&] {
        WindowOptions wo;
        wo.title = info.title.empty() ? info.name : info.title;
        wo.width = width;
        wo.height = height;
        wo.fullscreen = fullscreen;
        wo.sizeGiven = sizeGiven;
        wo.fullscreenGiven = fullscreenGiven;
        wo.desktopId = info.desktopId;
        return wo;
    };

    if (printStore) {
        // Loading the store may tidy the folder (a leftover temp, a damaged file set aside).
        if (!claimDataFolder(info, lock)) return 1;
        for (auto& [k, v] : UserDefault::getInstance()->dumpAsText()) std::printf("%s=%s\n", k.c_str(), v.c_str());
        if (info.printMoreStore) info.printMoreStore();
        return 0;
    }

    const bool windowed = !(headless || !playFile.empty());
    if (windowed) {
        nameTheApp(windowOptions());
        std::string why;
        if (!startVideo(&why)) {
            std::fprintf(stderr, "%s: %s\n", info.name.c_str(), why.c_str());
            return 1;
        }
    }
    const AssetPackLocation pack = locateAssetPack(assetsDir, info.assetsVariable);
    const AssetPackCheck check = checkAssetPack(pack.folder);
    if (!check.usable) {
        // Without its pack the game would open on an empty screen and log every picture:
        // say once where we looked and how to build it, and do not pretend to have run.
        const std::string msg = assetPackError(pack, check, info.name, info.assetsVariable);
        std::fprintf(stderr, "%s: %s\n", info.name.c_str(), msg.c_str());
        if (windowed) showErrorScreen(windowOptions(), msg);
        return 1;
    }
    if (check.missing > 0)
        std::fprintf(stderr, "%s: the asset pack in %s lacks %d of its %d files; those pictures and sounds stay empty\n",
                     info.name.c_str(), pack.folder.c_str(), check.missing, check.listed);
    assetsDir = pack.folder;

    if (headless || !playFile.empty()) {
        if (playFile.empty()) {
            std::fprintf(stderr, "%s: --headless needs --play FILE\n", info.name.c_str());
            return 2;
        }
        // Without a folder of its own the run uses a fresh temporary one no one else sees.
        if (!dataDir.empty() && !claimDataFolder(info, lock)) return 1;
        DriverOptions opt;
        opt.dataDir = dataDir;  // empty: a fresh temporary folder, removed afterwards
        opt.assetsDir = assetsDir;
        opt.width = width;
        opt.height = height;
        int rc = 0;
        {
            Driver driver(opt, factory);
            driver.start();
            std::string out;
            bool ok = driver.play(playFile, out);
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
            if (!ok) {
                std::fprintf(stderr, "%s: %s\n", info.name.c_str(), driver.lastError().c_str());
                rc = 1;
            }
        }
        return rc;
    }

    fu->setSearchPaths({assetsDir});  // the pack's font draws the message of a second copy too
    if (!claimDataFolder(info, lock)) {
        showErrorScreen(windowOptions(), info.alreadyOpenMessage);
        return 1;
    }
    return runWindow(windowOptions(), factory);
}

}  // namespace eng
