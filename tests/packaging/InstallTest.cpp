// The installed program: files where a desktop looks for them, valid desktop and
// app-store metadata, and a program that finds its pack from where it is installed,
// also after the whole prefix has moved.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Shell.h"

namespace fs = std::filesystem;

namespace {

const std::string kAppId = "org.plumtally.PlumTally";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Steps that wait past loading and report the screen; the menu is where a child starts.
fs::path menuSteps(const fs::path& dir) {
    fs::path steps = dir / "steps.txt";
    std::ofstream(steps) << "wait 9\nscreen\n";
    return steps;
}

}  // namespace

// As a parent's `make install` leaves it.
TEST(Install, PrefixHoldsADesktopProgramThatFindsItsOwnPack) {
    TempFolder tmp("plumtally-install");
    const fs::path prefix = tmp.path / "prefix";
    ShellResult install = shell("make -s -C " + quoted(PLUMTALLY_SOURCE_DIR) + " install JOBS=1 BUILD=" +
                                quoted(PLUMTALLY_BINARY_DIR) + " PREFIX=" + quoted(prefix));
    ASSERT_EQ(install.status, 0) << install.output;

    const std::vector<std::string> expected = {
        "bin/plumtally",
        "share/plumtally/manifest.tsv",
        "share/plumtally/strings.plist",
        "share/plumtally/LICENSES.md",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/icons/hicolor/48x48/apps/" + kAppId + ".png",
        "share/icons/hicolor/64x64/apps/" + kAppId + ".png",
        "share/icons/hicolor/128x128/apps/" + kAppId + ".png",
        "share/icons/hicolor/256x256/apps/" + kAppId + ".png",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man6/plumtally.6",
    };
    for (const std::string& f : expected) EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    EXPECT_FALSE(fs::exists(prefix / "share/plumtally/.stamps")) << "build bookkeeping is not installed";

    // The desktop ties the window to its entry by the window's class, which the program
    // sets to the entry's id; children's learning games are listed under Education too.
    const std::string entry = readAll(prefix / ("share/applications/" + kAppId + ".desktop"));
    EXPECT_NE(entry.find("\nStartupWMClass=" + kAppId + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nCategories=Game;KidsGame;Education;\n"), std::string::npos) << entry;
    ShellResult desktop = shell("desktop-file-validate " + quoted(prefix / ("share/applications/" + kAppId + ".desktop")));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_EQ(desktop.output.find("error"), std::string::npos) << desktop.output;
    ShellResult meta = shell("appstreamcli validate --no-net " + quoted(prefix / ("share/metainfo/" + kAppId + ".metainfo.xml")));
    EXPECT_EQ(meta.status, 0) << meta.output;
    ShellResult man = shell("MANWIDTH=80 man -l " + quoted(prefix / "share/man/man6/plumtally.6") + " | grep -c fullscreen");
    EXPECT_EQ(man.status, 0) << man.output;

    // Moved elsewhere and away from the build and its environment, it still reaches the menu.
    const fs::path moved = tmp.path / "elsewhere";
    fs::rename(prefix, moved);
    const std::string program = readAll(moved / "bin/plumtally");
    EXPECT_NE(program.find(kAppId), std::string::npos) << "the program names its window's class after its entry";
    EXPECT_EQ(program.find(PLUMTALLY_SOURCE_DIR), std::string::npos) << "a build folder is named in the program";
    ShellResult sections = shell("readelf -S --wide " + quoted(moved / "bin/plumtally"));
    EXPECT_EQ(sections.status, 0) << sections.output;
    for (const char* kept : {".symtab", ".debug_info", ".debug_line"})
        EXPECT_EQ(sections.output.find(kept), std::string::npos) << "the installed program keeps " << kept;
    ShellResult run = shell("cd / && env -u PLUMTALLY_ASSETS " + quoted(moved / "bin/plumtally") +
                            " --headless --play " + quoted(menuSteps(tmp.path)));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("MenuSence"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cannot load"), std::string::npos) << run.output;

    // Its pack gone, the program says the installation is damaged and how to reinstall it:
    // a parent has no source folder to build a pack in.
    fs::rename(moved / "share/plumtally", tmp.path / "pack-gone");
    ShellResult damaged = shell("cd / && env -u PLUMTALLY_ASSETS " + quoted(moved / "bin/plumtally") +
                                " --headless --play " + quoted(menuSteps(tmp.path)));
    EXPECT_EQ(damaged.status, 1) << damaged.output;
    EXPECT_NE(damaged.output.find("installation of plumtally is damaged"), std::string::npos) << damaged.output;
    EXPECT_NE(damaged.output.find("apt install --reinstall plumtally"), std::string::npos) << damaged.output;
    EXPECT_EQ(damaged.output.find("make assets"), std::string::npos) << damaged.output;
}

// A pack that cannot be used stops the program with the folder and the way to build it;
// a pack with a few files missing runs and says how many.
TEST(Install, UnusablePackIsAnErrorAndAPartialOneIsCounted) {
    TempFolder tmp("plumtally-pack");
    const fs::path pack = PLUMTALLY_DEFAULT_ASSETS;
    const fs::path steps = menuSteps(tmp.path);
    auto folder = [&](const std::string& name, const std::string& list, bool withTable) {
        fs::path dir = tmp.path / name;
        fs::create_directories(dir);
        if (!list.empty()) std::ofstream(dir / "manifest.tsv") << list;
        if (withTable) fs::copy_file(pack / "strings.plist", dir / "strings.plist");
        if (list.find("Do1.png") != std::string::npos) fs::copy_file(pack / "Do1.png", dir / "Do1.png");
        return dir;
    };
    struct Case {
        const char* what;
        fs::path dir;
        const char* reason;
    };
    const Case broken[] = {
        {"no folder", tmp.path / "nowhere", "does not exist"},
        {"no list", folder("nolist", "", true), "manifest.tsv"},
        {"nothing listed is there", folder("empty", "a.png\timage\t1\t1\n", false), "none of the files"},
        {"no text table", folder("notable", "strings.plist\ttext\t0\t0\nDo1.png\timage\t1\t1\n", false), "strings.plist"},
    };
    for (const Case& c : broken) {
        SCOPED_TRACE(c.what);
        ShellResult r = shell("env -u PLUMTALLY_ASSETS " + quoted(PLUMTALLY_BINARY) + " --headless --play " +
                              quoted(steps) + " --assets " + quoted(c.dir));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.dir.string()), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("make assets"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("MenuSence"), std::string::npos) << r.output;
    }

    // The whole pack's list, with two of its pictures gone.
    fs::path partial = tmp.path / "partial";
    fs::copy(pack, partial, fs::copy_options::recursive);
    fs::remove(partial / "Do1.png");
    fs::remove(partial / "Do2.png");
    ShellResult r = shell("env -u PLUMTALLY_ASSETS " + quoted(PLUMTALLY_BINARY) + " --headless --play " + quoted(steps) +
                          " --assets " + quoted(partial));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("MenuSence"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("lacks 2 of its"), std::string::npos) << r.output;
}
