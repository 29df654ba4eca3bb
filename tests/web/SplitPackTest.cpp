// The web build's pack split: a 1x screen downloads the shared part and the 1x pictures
// that have a 2x twin, a dense one the shared part and the 2x pictures. Each density's
// list of files must name exactly what its downloads hold, or the program's check would
// report a gap on every start (or hide a real one).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "tests/packaging/Shell.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PLUMTALLY_SOURCE_DIR;

std::set<std::string> filesUnder(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
    return out;
}

std::set<std::string> listed(const fs::path& manifest) {
    std::set<std::string> out;
    std::ifstream in(manifest);
    for (std::string line; std::getline(in, line);) out.insert(line.substr(0, line.find('\t')));
    return out;
}

}  // namespace

TEST(SplitPack, EachDensityGetsItsOwnPicturesAndAListOfExactlyWhatItsDownloadsHold) {
    const TempFolder tmp("plumtally-split");
    const fs::path pack = tmp.path / "pack", out = tmp.path / "out";
    const char* files[] = {
        "a.png", "2x/a.png",          // a shared picture and its twin
        "en/b.png", "en/2x/b.png",    // a language's picture and its twin
        "en/c.png",                   // a language's picture with no twin: every screen needs it
        "2x/c.png",                   // the shared 2x picture of that name is not en/c.png's twin
        "icon.png", "voice.mp3", "strings.plist", "sub/2x/d.png", "sub/d.png",
        ".stamps/x.json", "2x/upscaled.tsv",  // build leftovers
    };
    for (const char* f : files) {
        fs::create_directories((pack / f).parent_path());
        std::ofstream(pack / f) << f;
    }
    // "gone.png" is listed but missing: both densities must still list it, so it is reported.
    std::ofstream(pack / "manifest.tsv") << "a.png\timage\n2x/a.png\timage\nen/b.png\timage\nen/2x/b.png\timage\n"
                                            "en/c.png\timage\n2x/c.png\timage\nicon.png\timage\nvoice.mp3\tsound\n"
                                            "strings.plist\ttext\nsub/d.png\timage\nsub/2x/d.png\timage\n"
                                            "gone.png\timage\n";
    const ShellResult r =
        shell("/usr/bin/python3 " + quoted(kRoot / "tools/web/split_pack.py") + " " + quoted(pack) + " " + quoted(out));
    ASSERT_EQ(r.status, 0) << r.output;

    const std::set<std::string> base = {"en/c.png", "icon.png", "voice.mp3", "strings.plist"};
    const std::set<std::string> one = {"a.png", "en/b.png", "sub/d.png", "manifest.tsv"};
    const std::set<std::string> two = {"2x/a.png", "en/2x/b.png", "2x/c.png", "sub/2x/d.png", "manifest.tsv"};
    EXPECT_EQ(filesUnder(out / "base"), base);
    EXPECT_EQ(filesUnder(out / "1x"), one);
    EXPECT_EQ(filesUnder(out / "2x"), two);
    for (const auto& [part, own] : {std::pair{"1x", one}, std::pair{"2x", two}}) {
        SCOPED_TRACE(part);
        std::set<std::string> want = base;
        for (const std::string& f : own)
            if (f != "manifest.tsv") want.insert(f);
        want.insert("gone.png");
        EXPECT_EQ(listed(out / part / "manifest.tsv"), want);
    }
    // The files are the pack's own bytes.
    std::ifstream twin(out / "2x/en/2x/b.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(twin), {}), "en/2x/b.png");
}
