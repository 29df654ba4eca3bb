// The pack build's bookkeeping: entries that differ only in their name are made once and
// copied, every output keeps a stamp, so a second build finds nothing to do; a game's
// manifest pieces, tables, maps, words in every language and recipes are read from its
// own folder, and what they would clash with is refused by name; the same
// sources give the same bytes in a second build from scratch; a loop opens
// with the ringing of its own close; the subset fonts carry the boxes and side bearings
// of the outlines they keep.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <regex>

#include "tests/packaging/Shell.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PLUMTALLY_SOURCE_DIR;

// Two labels alike but for their names, a third of their own.
void writeSources(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "manifest.json") << R"({"entries": [
      {"name": "one.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "12", "color": "green"}},
      {"name": "sub/two.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "12", "color": "green"}},
      {"name": "three.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "3", "color": "blue"}}
    ]})";
}

ShellResult buildPack(const fs::path& sources, const fs::path& out) {
    return shell("/usr/bin/python3 " + quoted(kRoot / "tools/assets/build_pack.py") + " --jobs 3 --sources " +
                 quoted(sources) + " --out " + quoted(out));
}

// The count of the "main: N built, M up to date" line.
int built(const ShellResult& r) {
    std::smatch m;
    if (!std::regex_search(r.output, m, std::regex(R"(main: (\d+) built)"))) return -1;
    return std::stoi(m[1]);
}

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const fs::path& p) {
    const std::string b = bytes(p);
    if (b.size() < 24) return {0, 0};
    auto be = [&](size_t at) {
        return int((uint8_t(b[at]) << 24) | (uint8_t(b[at + 1]) << 16) | (uint8_t(b[at + 2]) << 8) | uint8_t(b[at + 3]));
    };
    return {be(16), be(20)};
}

}  // namespace

TEST(PackBuild, TwinsAreMadeOnceAndEveryOutputIsStamped) {
    TempFolder tmp("plumtally-packbuild");
    writeSources(tmp.path / "src");
    const fs::path out = tmp.path / "out";

    ShellResult first = buildPack(tmp.path / "src", out);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(built(first), 7) << first.output;  // three labels, their 2x twins and the contact sheet
    ASSERT_TRUE(fs::exists(out / "sub/two.png"));
    // The 2x twin is the same drawing at twice the pixels, in the 2x folder.
    EXPECT_EQ(pngSize(out / "one.png"), std::make_pair(120, 48));
    EXPECT_EQ(pngSize(out / "2x/one.png"), std::make_pair(240, 96));
    EXPECT_EQ(bytes(out / "2x/one.png"), bytes(out / "2x/sub/two.png"));
    EXPECT_EQ(bytes(out / "one.png"), bytes(out / "sub/two.png"));
    EXPECT_NE(bytes(out / "one.png"), bytes(out / "three.png"));
    EXPECT_TRUE(fs::exists(out / "contact_sheet.png"));
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();

    // The contact sheet read finished pictures and the copy has its own stamp: nothing is
    // out of date.
    ShellResult second = buildPack(tmp.path / "src", out);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(built(second), 0) << second.output;

    // A lost copy is made again on its own; the sheet showing the same picture stays.
    fs::remove(out / "sub/two.png");
    ShellResult third = buildPack(tmp.path / "src", out);
    ASSERT_EQ(third.status, 0) << third.output;
    EXPECT_EQ(built(third), 1) << third.output;
    EXPECT_EQ(bytes(out / "one.png"), bytes(out / "sub/two.png"));
}

TEST(PackBuild, AGameKeepsItsArtPiecesInItsOwnFolder) {
    // A game's pieces (src/games/<game>/assets/*.json beside the sources folder) are read
    // with those of manifest.d/, all in the order of their file names; a table the game's
    // folder does not have is found in the sources folder.
    TempFolder tmp("plumtally-packbuild-pieces");
    const fs::path src = tmp.path / "assets";
    fs::create_directories(src / "manifest.d");
    fs::create_directories(src / "tables");
    fs::create_directories(tmp.path / "src/games/game9/assets");
    std::ofstream(src / "manifest.json") << R"({"entries": [
      {"name": "main.png", "kind": "image", "recipe": "label", "size": [40, 20], "args": {"text": "1", "color": "green"}}
    ]})";
    std::ofstream(src / "manifest.d/b.json") << R"({"entries": [
      {"name": "shared.png", "kind": "image", "recipe": "label", "size": [40, 20], "args": {"text": "2", "color": "green"}}
    ]})";
    std::ofstream(src / "tables/game9.json") << R"({"game9": {"3": "blue"}})";
    std::ofstream(tmp.path / "src/games/game9/assets/a.json") << R"({"tables": ["tables/game9.json"], "entries": [
      {"name": "game9_{n}.png", "kind": "image", "recipe": "label", "size": [40, 20], "range": [3, 3],
       "table": "game9", "args": {"text": "{n}", "color": "{t}"}}
    ]})";
    const fs::path out = tmp.path / "out";
    ShellResult r = buildPack(src, out);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string list = bytes(out / "manifest.tsv");
    EXPECT_EQ(list.rfind("main.png\t", 0), 0u) << list;
    const size_t game = list.find("\ngame9_3.png\t"), shared = list.find("\nshared.png\t");
    ASSERT_NE(game, std::string::npos) << list;
    ASSERT_NE(shared, std::string::npos) << list;
    EXPECT_LT(game, shared) << "a.json is read before b.json\n" << list;
    EXPECT_EQ(pngSize(out / "game9_3.png"), std::make_pair(40, 20));
}

namespace {

// A sources folder and, beside it, one game's folder with all it may bring: a manifest
// piece whose list picture takes its colour from a table beside the piece and its English
// from the piece's own words, a platformer level in its maps/, a picture drawn by its own
// recipe module, and its title in both text tables. `ref.png` is the list picture as it
// should be drawn in English; `ok.png` a shared picture whose English word the piece
// repeats.
void writeGameSources(const fs::path& root) {
    const fs::path src = root / "assets", game = root / "src/games/game9";
    for (const fs::path& d : {src / "tables", src / "strings/en", game / "assets/tables", game / "assets/maps",
                              game / "strings/en"})
        fs::create_directories(d);
    std::ofstream(src / "manifest.json") << R"({"tables": ["tables/shared.json"], "entries": [
      {"name": "ref.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "Piano", "color": "blue"}},
      {"name": "ok.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "好", "color": "green"}},
      {"name": "strings.plist", "kind": "text", "recipe": "strings", "args": {}},
      {"name": "en/strings.plist", "kind": "text", "recipe": "strings", "args": {"lang": "en"}}
    ]})";
    std::ofstream(src / "tables/shared.json") << R"({"english_art": {"好": "Good"}})";
    auto table = [](const std::string& pairs) {
        return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + pairs + "</dict></plist>";
    };
    std::ofstream(src / "strings/shared.plist") << table("<key>hello</key><string>你好</string>");
    std::ofstream(src / "strings/en/shared.plist") << table("<key>hello</key><string>hello</string>");
    std::ofstream(game / "strings/game9.plist") << table("<key>gate_title_9</key><string>弹钢琴</string>");
    std::ofstream(game / "strings/en/game9.plist") << table("<key>gate_title_9</key><string>Piano</string>");
    std::ofstream(game / "assets/game9.json") << R"({"tables": ["tables/game9.json"],
      "english_art": {"钢琴": "Piano", "好": "Good"},
      "entries": [
      {"name": "gate9.png", "kind": "image", "recipe": "label", "size": [120, 48], "range": [9, 9], "table": "game9",
       "args": {"text": "钢琴", "color": "{t}"}},
      {"name": "game9_key.png", "kind": "image", "recipe": "key9", "size": [40, 40], "args": {}},
      {"name": "game9_gate1.tmx", "kind": "map", "recipe": "platform", "args": {"source": "maps/level1.txt"}}
    ]})";
    std::ofstream(game / "assets/tables/game9.json") << R"({"game9": {"9": "blue"}})";
    std::ofstream(game / "assets/maps/level1.txt") << "; a level of one fruit\n.....\n.@.A.\naaaaa\n";
    std::ofstream(game / "assets/recipes.py") << "import art\n"
                                                 "FILL = '#e03131'\n"
                                                 "def _key(svg, w, h, a, ctx):\n"
                                                 "    svg.add(f'<rect width=\"{w}\" height=\"{h}\" fill=\"{FILL}\"/>')\n"
                                                 "art.RECIPES['key9'] = _key\n";
}

void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = bytes(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    std::ofstream(file, std::ios::binary) << text.replace(at, from.size(), to);
}

}  // namespace

TEST(PackBuild, AGameFolderBringsItsWordsTablesMapsAndRecipes) {
    TempFolder tmp("plumtally-packbuild-game");
    writeGameSources(tmp.path);
    const fs::path out = tmp.path / "out";
    ShellResult r = buildPack(tmp.path / "assets", out);
    ASSERT_EQ(r.status, 0) << r.output;

    // The game's title joins the shared keys in each language's table.
    const std::string zh = bytes(out / "strings.plist"), en = bytes(out / "en/strings.plist");
    EXPECT_NE(zh.find("<key>gate_title_9</key>\n\t<string>弹钢琴</string>"), std::string::npos) << zh;
    EXPECT_NE(zh.find("<key>hello</key>"), std::string::npos) << zh;
    EXPECT_NE(en.find("<key>gate_title_9</key>\n\t<string>Piano</string>"), std::string::npos) << en;

    // The list picture's colour came from the table beside the piece and its English twin
    // from the piece's words: the twin is the reference drawing of "Piano" in blue.
    ASSERT_TRUE(fs::exists(out / "en/gate9.png")) << r.output;
    EXPECT_EQ(bytes(out / "en/gate9.png"), bytes(out / "ref.png"));
    EXPECT_NE(bytes(out / "gate9.png"), bytes(out / "ref.png"));
    EXPECT_TRUE(fs::exists(out / "en/ok.png")) << "a word both the shared table and the piece give alike";

    // The level was read from the game's maps/.
    const std::string level = bytes(out / "game9_gate1.tmx");
    EXPECT_NE(level.find("name=\"platform\""), std::string::npos) << level;
    EXPECT_NE(level.find("width=\"5\" height=\"3\""), std::string::npos) << level;
    // The pack's list keeps the map's source as written, not where the build found it.
    EXPECT_EQ(bytes(out / "manifest.json").find("src/games"), std::string::npos);

    // The game's recipe drew its picture, and a change to the module draws it again, with
    // its 2x twin and the contact sheet, and nothing else.
    EXPECT_EQ(pngSize(out / "game9_key.png"), std::make_pair(40, 40));
    const std::string red = bytes(out / "game9_key.png");
    replaceIn(tmp.path / "src/games/game9/assets/recipes.py", "#e03131", "#1971c2");
    ShellResult again = buildPack(tmp.path / "assets", out);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(built(again), 3) << again.output;
    EXPECT_NE(bytes(out / "game9_key.png"), red);
}

TEST(PackBuild, WhatAGameFolderClashesWithStopsTheBuildByName) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> breakIt;
        const char* says;
    };
    const Case cases[] = {
        {"a key in a game's fragment and in a shared one",
         [](const fs::path& root) {
             replaceIn(root / "src/games/game9/strings/game9.plist", "<dict>", "<dict><key>hello</key><string>嗨</string>");
         },
         "text key 'hello' is defined in both assets/strings/shared.plist and src/games/game9/strings/game9.plist"},
        {"a key of a game in one language only",
         [](const fs::path& root) {
             replaceIn(root / "src/games/game9/strings/game9.plist", "<dict>", "<dict><key>game9_hint</key><string>弹</string>");
         },
         "text keys missing from the en table (add them to src/games/game9/strings/en/): game9_hint"},
        {"an English word the piece gives other English than the shared table",
         [](const fs::path& root) {
             replaceIn(root / "src/games/game9/assets/game9.json", R"("好": "Good")", R"("好": "Fine")");
         },
         "the English of '好' is 'Good' in assets/tables/shared.json but 'Fine' in src/games/game9/assets/game9.json"},
        {"a table path that names a file beside the piece and in the sources folder",
         [](const fs::path& root) { std::ofstream(root / "assets/tables/game9.json") << R"({"other": {}})"; },
         "tables/game9.json names both src/games/game9/assets/tables/game9.json and assets/tables/game9.json"},
        {"a game's recipe that takes the name of a shared one",
         [](const fs::path& root) {
             std::ofstream(root / "src/games/game9/assets/recipes.py", std::ios::app) << "art.RECIPES['label'] = _key\n";
         },
         "src/games/game9/assets/recipes.py: the image recipe label exists already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp("plumtally-packbuild-clash");
        writeGameSources(tmp.path);
        c.breakIt(tmp.path);
        ShellResult r = buildPack(tmp.path / "assets", tmp.path / "out");
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

namespace {

// Every file below `dir` but the build's own bookkeeping, by its path inside `dir`.
std::map<std::string, std::string> filesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        if (e.is_regular_file() && rel.rfind(".stamps", 0) != 0 && rel.rfind(".cache", 0) != 0)
            files[rel] = bytes(e.path());
    }
    return files;
}

}  // namespace

TEST(PackBuild, TheSameSourcesGiveTheSameBytes) {
    // One of each kind of output whose tools put something of the moment into their
    // files: sound dithered by sox (a voice, an effect, a tune) and a subset font with
    // its timestamp; a picture and the text table besides.
    TempFolder tmp("plumtally-packbuild-same");
    const fs::path src = tmp.path / "src";
    fs::create_directories(src / "music");
    fs::create_directories(src / "strings/en");
    std::ofstream(src / "music/seam.notes") << "tempo: 100\n1 3 5 1' | 5 - - - |\n";
    auto table = [](const char* text) {
        return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>hi</key><string>)") +
               text + "</string></dict></plist>";
    };
    std::ofstream(src / "strings/one.plist") << table("你好 12");
    std::ofstream(src / "strings/en/one.plist") << table("hello 12");
    std::ofstream(src / "manifest.json") << R"({"entries": [
      {"name": "n3.mp3", "kind": "audio", "recipe": "voice", "args": {"text": "三"}},
      {"name": "bad.mp3", "kind": "audio", "recipe": "effect", "args": {"effect": "buzz"}},
      {"name": "bgmusic_seam.mp3", "kind": "audio", "recipe": "music", "args": {"tune": "seam", "program": 10, "seconds": 6}},
      {"name": "strings.plist", "kind": "text", "recipe": "strings", "args": {}},
      {"name": "fonts/huawenyuanti.ttf", "kind": "font", "recipe": "font", "args": {"source": "wenkai"}},
      {"name": "one.png", "kind": "image", "recipe": "label", "size": [120, 48], "args": {"text": "12", "color": "green"}}
    ]})";
    ShellResult first = buildPack(src, tmp.path / "a");
    ASSERT_EQ(first.status, 0) << first.output;
    // Timestamps in files count whole seconds: the second build starts in another one.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ShellResult second = buildPack(src, tmp.path / "b");
    ASSERT_EQ(second.status, 0) << second.output;
    const auto a = filesOf(tmp.path / "a"), b = filesOf(tmp.path / "b");
    ASSERT_GE(a.size(), 6u);
    for (const auto& [name, content] : a) {
        auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        EXPECT_TRUE(content == other->second) << name << " differs between two builds of the same sources";
    }
    EXPECT_EQ(a.size(), b.size());
}

// The loudness of count samples from the given one on.
double rms(const int16_t* s, size_t from, size_t count) {
    double e = 0;
    for (size_t i = from; i < from + count; ++i) e += double(s[i]) * s[i];
    return std::sqrt(e / double(count));
}

TEST(PackBuild, ALoopOpensWithTheRingingOfItsClose) {
    // The tune's first bar is silent and its last a held chord of strings, so whatever
    // sounds at the opening is the ringing of the close carried over the join.
    TempFolder tmp("plumtally-packbuild-loop");
    const fs::path src = tmp.path / "src";
    fs::create_directories(src / "music");
    std::ofstream(src / "music/seam.notes") << "tempo: 100\n0 0 0 0 | 1 3 5 1' | 5 - - - |\n";
    std::ofstream(src / "manifest.json") << R"({"entries": [
      {"name": "bgmusic_seam.mp3", "kind": "audio", "recipe": "music", "args": {"tune": "seam", "program": 48, "seconds": 30}}
    ]})";
    ShellResult r = buildPack(src, tmp.path / "out");
    ASSERT_EQ(r.status, 0) << r.output;

    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV((tmp.path / "out/bgmusic_seam.mp3").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    const size_t n = chunk->alen / sizeof(int16_t);
    const size_t edge = 2 * 882;  // 20 ms of both channels
    ASSERT_GT(n, 2 * edge);
    const double head = rms(s, 0, edge), tail = rms(s, n - edge, edge);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_Quit();
    EXPECT_GT(tail, 300.0) << "the held chord should still sound at the close";
    EXPECT_GT(head, 0.25 * tail) << "the loop opens without the ringing of its close: a gap at every repeat";
}

TEST(PackBuild, SubsetFontsRecordTheBoxesOfTheirOutlines) {
    const char* pack = std::getenv("PLUMTALLY_ASSETS");
    ASSERT_TRUE(pack);
    // Measures every kept outline afresh and compares with what the font records: the
    // font's box and the horizontal and vertical headers' extremes.
    const std::string check = R"(
import sys
from fontTools.ttLib import TTFont
HEADERS = {"hhea": ["minLeftSideBearing", "minRightSideBearing", "xMaxExtent"],
           "vhea": ["minTopSideBearing", "minBottomSideBearing", "yMaxExtent"]}
for path in sys.argv[1:]:
    f = TTFont(path)
    for tag, fields in HEADERS.items():
        if tag not in f:
            continue
        kept = [getattr(f[tag], n) for n in fields]
        f[tag].recalc(f)
        if kept != [getattr(f[tag], n) for n in fields]:
            print(tag, "differs", path); sys.exit(1)
    if "CFF " in f:
        top = f["CFF "].cff.topDictIndex[0]
        box = list(top.FontBBox)
        top.recalcFontBBox()
        if box != list(top.FontBBox):
            print("font box differs", path, box, top.FontBBox); sys.exit(1)
    print("ok", path)
)";
    const fs::path script = fs::temp_directory_path() / ("plumtally-fontbox-" + std::to_string(getpid()) + ".py");
    std::ofstream(script) << check;
    ShellResult r = shell("/usr/bin/python3 " + quoted(script) + " " + quoted(fs::path(pack) / "fonts/fallback.ttf") +
                          " " + quoted(fs::path(pack) / "fonts/huawenyuanti.ttf"));
    fs::remove(script);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ok"), std::string::npos) << r.output;
}
