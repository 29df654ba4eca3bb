// The pack build reads emoji pictures only from the repository's copy: one the art needs
// that is missing stops the build with a single line naming the refresh script.
#include <gtest/gtest.h>

#include <fstream>

#include "Shell.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PLUMTALLY_SOURCE_DIR;

// A source folder with one picture entry naming an apple and one recipe-drawn spark
// (the spark recipe draws its sparkle picture itself).
void writeSources(const fs::path& dir) {
    fs::create_directories(dir / "emoji");
    std::ofstream(dir / "manifest.json") << R"({"entries": [
      {"name": "apple.png", "kind": "image", "recipe": "picture", "size": [64, 64], "args": {"emoji": "1f34e"}},
      {"name": "spark.png", "kind": "image", "recipe": "spark", "size": [64, 64], "args": {"frame": 1, "frames": 4, "kind": "sparkle"}}
    ]})";
}

ShellResult buildPack(const fs::path& sources, const fs::path& out) {
    return shell("/usr/bin/python3 " + quoted(kRoot / "tools/assets/build_pack.py") + " --jobs 2 --sources " +
                 quoted(sources) + " --out " + quoted(out));
}

int errorLines(const std::string& s) {
    int n = 0;
    for (size_t at = s.find("error:"); at != std::string::npos; at = s.find("error:", at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Pictures, MissingPicturesFailTheBuildWithOneLineNamingTheRefresh) {
    TempFolder tmp("plumtally-pictures");
    writeSources(tmp.path / "src");

    ShellResult none = buildPack(tmp.path / "src", tmp.path / "out");
    EXPECT_NE(none.status, 0);
    EXPECT_EQ(errorLines(none.output), 1) << none.output;
    EXPECT_NE(none.output.find("tools/assets/refresh_pictures.py"), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("1f34e"), std::string::npos) << none.output;
    EXPECT_NE(none.output.find("2728"), std::string::npos) << none.output;

    // With the apple copied in, only the recipe's own picture is still missing.
    fs::copy_file(kRoot / "assets/emoji/1f34e.webp", tmp.path / "src/emoji/1f34e.webp");
    ShellResult one = buildPack(tmp.path / "src", tmp.path / "out");
    EXPECT_NE(one.status, 0);
    EXPECT_EQ(errorLines(one.output), 1) << one.output;
    EXPECT_EQ(one.output.find("1f34e"), std::string::npos) << one.output;

    fs::copy_file(kRoot / "assets/emoji/2728.webp", tmp.path / "src/emoji/2728.webp");
    ShellResult all = buildPack(tmp.path / "src", tmp.path / "out");
    EXPECT_EQ(all.status, 0) << all.output;
    EXPECT_TRUE(fs::exists(tmp.path / "out/apple.png"));
    EXPECT_TRUE(fs::exists(tmp.path / "out/spark.png"));
}

TEST(Pictures, RepositoryCopyCarriesItsLicenceIntoThePack) {
    const char* pack = std::getenv("PLUMTALLY_ASSETS");
    ASSERT_TRUE(pack);
    std::ifstream in(fs::path(pack) / "LICENSE-emoji.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("MIT License"), std::string::npos);
    EXPECT_NE(text.find("Microsoft"), std::string::npos);
}
