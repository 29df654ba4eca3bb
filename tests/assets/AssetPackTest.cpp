// Checks the generated asset pack as the game will meet it: every listed file is there
// with its designed size and kind, the maps can be played to the end, and no sound is
// silent or clipped.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <queue>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "engine/audio/SoundLength.h"
#include "engine/storage/Configuration.h"
#include "engine/tilemap/TMXMap.h"

namespace {

// Loads the pack's manifest once for the whole suite and lets the tests share that list, together
// with one open audio device. The first tests compare the list with the files on disk and with the
// names and text keys that screens need. The map tests then flood-fill the maze and platformer
// levels from the hero's start and fail for any coin or fruit the search does not touch. The last
// test decodes each sound and measures its samples. The folder comes from PLUMTALLY_ASSETS when
// that is set and not empty, otherwise from the built-in default.
std::string packDir() {
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    return env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
}

// Width and height stay 0 for a manifest line that gives no numbers; they are compared for images
// alone.
struct Entry {
    std::string name, kind;
    int width = 0, height = 0;
};

// Each line holds name, kind, width and height; the first two end at a tab, so a name may contain
// spaces. A manifest that cannot be opened gives an empty list and no error, which the entry count
// in the first test turns into a failure.
std::vector<Entry> readManifest() {
    std::vector<Entry> out;
    std::ifstream in(packDir() + "/manifest.tsv");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        Entry e;
        std::getline(ls, e.name, '\t');
        std::getline(ls, e.kind, '\t');
        ls >> e.width >> e.height;
        if (!e.name.empty()) out.push_back(e);
    }
    return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test has to come first. With a tail longer than the text, the unsigned
    // subtraction would wrap round and compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A file that cannot be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class AssetPack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        entries_ = readManifest();
        // Must be set before SDL_Init, which picks the audio driver. The dummy driver lets the
        // suite run on a machine without a sound card.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_Init(SDL_INIT_AUDIO);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        // The 16-bit sample format matters beyond opening the device: the sound test reads decoded
        // chunks as int16_t, and its 10 ms window assumes 44100 Hz stereo. The result is kept so
        // that the sound test can assert on it and the teardown closes only a device that opened.
        audioOpen_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        if (audioOpen_) Mix_CloseAudio();
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    static std::vector<Entry> entries_;
    static bool audioOpen_;
};
std::vector<Entry> AssetPack::entries_;
bool AssetPack::audioOpen_ = false;

TEST_F(AssetPack, EveryEntryExistsWithItsDesignedSizeAndKind) {
    // Guards the loops over entries_: with an empty list they would check nothing and pass.
    ASSERT_GT(entries_.size(), 900u) << "manifest.tsv missing or short in " << packDir();
    for (const Entry& e : entries_) {
        SCOPED_TRACE(e.name);
        const std::string path = packDir() + "/" + e.name;
        if (e.kind == "image") {
            ASSERT_TRUE(endsWith(e.name, ".png"));
            SDL_Surface* s = IMG_Load(path.c_str());
            ASSERT_NE(s, nullptr) << IMG_GetError();
            EXPECT_EQ(s->w, e.width);
            EXPECT_EQ(s->h, e.height);
            SDL_FreeSurface(s);
        } else if (e.kind == "audio") {
            ASSERT_TRUE(endsWith(e.name, ".mp3"));
            EXPECT_GT(eng::soundDuration(readFile(path)), 0.0);
        } else if (e.kind == "map") {
            ASSERT_TRUE(endsWith(e.name, ".tmx"));
            auto map = eng::TMXTiledMap::load(path);
            EXPECT_TRUE(map.isValid()) << map.getError();
        } else if (e.kind == "font") {
            TTF_Font* f = TTF_OpenFont(path.c_str(), 30);
            ASSERT_NE(f, nullptr) << TTF_GetError();
            // Both fonts must carry the Chinese of the text table, not only Latin.
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'数'));
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'九'));
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'7'));
            TTF_CloseFont(f);
        } else {
            // Every kind not handled above ends up here, so a misspelt or new kind in the manifest
            // fails instead of being skipped.
            EXPECT_EQ(e.kind, "text");
            EXPECT_FALSE(readFile(path).empty());
        }
    }
}

// The game's own font draws 0 to 9 as the rounded donor font does (its own 9 read as a
// "q"), glyph for glyph, beside its own Chinese.
TEST_F(AssetPack, TheGameFontsDigitsAreTheRoundedUnambiguousOnes) {
    const char* donorPath = "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf";
    TTF_Font* ours = TTF_OpenFont((packDir() + "/fonts/huawenyuanti.ttf").c_str(), 64);
    TTF_Font* donor = TTF_OpenFont(donorPath, 64);
    ASSERT_NE(ours, nullptr) << TTF_GetError();
    ASSERT_NE(donor, nullptr) << donorPath << ": " << TTF_GetError();
    EXPECT_TRUE(TTF_GlyphIsProvided32(ours, U'数'));
    // A glyph's ink, cropped to its bounds, as alpha values row by row.
    struct Ink {
        int w = 0, h = 0;
        std::vector<int> alpha;
    };
    auto ink = [](TTF_Font* font, char32_t ch) {
        Ink out;
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, ch, SDL_Color{0, 0, 0, 255});
        if (!raw) return out;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return out;
        auto a = [&](int x, int y) { return int(static_cast<uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]); };
        int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if (a(x, y) > 64) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        if (x1 >= x0) {
            out.w = x1 - x0 + 1, out.h = y1 - y0 + 1;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) out.alpha.push_back(a(x, y));
        }
        SDL_FreeSurface(s);
        return out;
    };
    // Both inks on one grid (the merge scales the donor to the font's own digit height).
    auto sample = [](const Ink& g, int gx, int gy) { return g.alpha[size_t((gy * g.h / 40) * g.w + gx * g.w / 28)]; };
    for (char32_t d = U'0'; d <= U'9'; ++d) {
        SCOPED_TRACE(char(d));
        const Ink a = ink(ours, d), b = ink(donor, d);
        ASSERT_GT(a.w, 0);
        ASSERT_GT(b.w, 0);
        EXPECT_NEAR(double(a.w) / a.h, double(b.w) / b.h, 0.05) << "the donor's proportions";
        long diff = 0;
        for (int gy = 0; gy < 40; ++gy)
            for (int gx = 0; gx < 28; ++gx) diff += std::abs(sample(a, gx, gy) - sample(b, gx, gy));
        EXPECT_LT(double(diff) / (40 * 28), 20.0) << "mean alpha difference on the grid";
    }
    TTF_CloseFont(donor);
    TTF_CloseFont(ours);
}

// Every picture a screen shows has its 2x twin (beside it in 2x/, en/2x/ for English) at
// exactly twice its pixels; only the program's icons, sized for the desktop, have none.
TEST_F(AssetPack, EveryPictureHasA2xTwinOfTwiceItsPixels) {
    std::map<std::string, std::pair<int, int>> sizes;
    for (const Entry& e : entries_)
        if (e.kind == "image") sizes[e.name] = {e.width, e.height};
    auto denseName = [](const std::string& name) {
        return name.rfind("en/", 0) == 0 ? "en/2x/" + name.substr(3) : "2x/" + name;
    };
    int twins = 0;
    for (const auto& [name, size] : sizes) {
        if (name.find("2x/") != std::string::npos || name == "contact_sheet.png" || name.rfind("icon_", 0) == 0) continue;
        SCOPED_TRACE(name);
        auto it = sizes.find(denseName(name));
        ASSERT_NE(it, sizes.end()) << "no 2x picture";
        EXPECT_EQ(it->second, std::make_pair(size.first * 2, size.second * 2));
        ++twins;
    }
    EXPECT_GT(twins, 700);
}

// Names that screens build from a prefix and a number: a gap in any family shows up as an
// empty sprite or a silent voice in the middle of a game.
TEST_F(AssetPack, NumberedFamiliesAreComplete) {
    std::set<std::string> names;
    for (const Entry& e : entries_) names.insert(e.name);
    struct Family { const char* prefix; int first, last; const char* suffix; };
    const int kEntries = int(Catalogue::entries().size());  // the game list's pictures
    const Family families[] = {
        {"n", 0, 80, ".mp3"},           {"n_", 0, 9, ".png"},          {"num_", 1, 9, ".png"},
        {"bh_", 0, 9, ".png"},          {"gate", 1, kEntries, ".png"},       {"title_", 1, 7, ".png"},
        {"game5_num", 1, 9, ".png"},    {"game6_ring_", 1, 7, ".png"}, {"game9_", 1, 8, ".mp3"},
        {"game9_pu", 1, 11, ".png"},    {"game302_", 1, 10, ".png"},   {"game580_", 1, 18, ".mp3"},
        {"game580_obj", 1, 10, ".png"}, {"game580_death", 1, 6, ".png"}, {"game552_objbg_", 1, 20, ".png"},
        {"game525_obj_", 1, 29, ".png"}, {"game410_obj1_", 1, 30, ".png"}, {"game410_gate", 1, 9, ".tmx"},
        {"answer_right", 1, 6, ".mp3"}, {"answer_wrong", 1, 3, ".mp3"}, {"parentgate_num", 0, 9, ".png"},
    };
    for (const Family& f : families)
        for (int n = f.first; n <= f.last; ++n)
            EXPECT_TRUE(names.count(f.prefix + std::to_string(n) + f.suffix)) << f.prefix << n << f.suffix;
    for (int n = 1; n <= 9; ++n)
        for (int f = 1; f <= 3; ++f)
            EXPECT_TRUE(names.count("game663_anim" + std::to_string(n) + "_" + std::to_string(f) + ".png"));
}

TEST_F(AssetPack, TextTableHasEveryScreenKeyInChinese) {
    std::ifstream in(packDir() + "/strings.plist");
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    eng::PlistValue root = eng::parsePlist(ss.str(), &error);
    ASSERT_EQ(root.type, eng::PlistValue::Type::DICT) << error;
    // A missing key reads as empty text, so absent and blank entries fail the same checks.
    auto text = [&](const std::string& key) {
        auto it = root.dict.find(key);
        return it == root.dict.end() ? std::string() : it->second.asString();
    };
    const char* digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(text("parentgate_cn_" + std::to_string(d)), digits[d]);
    // The range matches the game525_obj_ pictures, 1 to 29, so each picture has its three texts.
    for (int n = 1; n <= 29; ++n) {
        EXPECT_FALSE(text("game525_objcn_" + std::to_string(n)).empty()) << n;
        EXPECT_FALSE(text("game525_objyb_" + std::to_string(n)).empty()) << n;
        EXPECT_FALSE(text("game525_objen_" + std::to_string(n)).empty()) << n;
    }
    for (const char* key : {"loading", "write_record", "game580_areYouReady", "yszc_yyxy_content",
                            "basemode_content", "parentgate_title_1", "parentgate_title_2",
                            "app_beian_number", "my_cinfo_total_title", "my_chtyyszc_content"})
        EXPECT_FALSE(text(key).empty()) << key;
}

// ---- coin maze ----------------------------------------------------------------------------

// The hero's circle walks through the corridors from its start; a coin counts as reachable
// when the circle can come close enough to touch the coin's circle. Radii and the top edge
// of the play area are those of the maze game at the 800 x 480 design size.
TEST_F(AssetPack, EveryMazeCoinIsReachableFromTheHeroStart) {
    // Works out to 5.25 for the hero and 11.34 for a coin, so the two touch when their centres are
    // at most 16.59 apart. The play area ends at y = 390, and the search moves on a grid of 2.5
    // points.
    const double heroR = (0.7 + 0.7) * 0.25 * 15, coinR = (4.2 * 0.4 * 0.9 * 2) * 0.25 * 15;
    const double top = 480 - 90, step = 2.5;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("maze " + std::to_string(level));
        auto map = eng::TMXTiledMap::load(packDir() + "/game7_gate" + std::to_string(level) + ".tmx");
        ASSERT_TRUE(map.isValid()) << map.getError();
        const eng::TMXLayer* roads = map.getLayer("roads");
        const eng::TMXLayer* heros = map.getLayer("heros");
        const eng::TMXLayer* eats = map.getLayer("eats");
        ASSERT_TRUE(roads && heros && eats);
        const int cols = roads->width(), rows = roads->height();
        ASSERT_EQ(heros->width(), cols);
        ASSERT_EQ(eats->height(), rows);
        // The positions below are computed with a fixed tile size of 15, so a map with other tiles
        // would be measured wrongly.
        ASSERT_EQ(map.getTileSize().width, 15);

        struct Box { double x0, y0, x1, y1; };
        std::vector<Box> walls;
        double hx = -1, hy = -1;
        struct Coin { double x, y; int id; };
        std::vector<Coin> coins;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                // Map rows count from the top while y grows upwards, hence the flip. In a map of
                // 32 rows, row 0 has its lower edge at 15 * 31 = 465 and row 31 at 0.
                const double x = 15.0 * i, y = 15.0 * (rows - 1 - j);
                if (roads->gidAt(i, j)) walls.push_back({x, y, x + 15, y + 15});
                // The centre lies 17 points right of and above the tile's lower left corner. hx
                // stays -1 when no hero tile exists, which the assertion after the loops catches.
                if (heros->gidAt(i, j)) { hx = x + 17; hy = y + 17; }
                if (uint32_t id = eats->gidAt(i, j)) coins.push_back({x + 12.6, y + 12.6, int(id)});
            }
        ASSERT_GE(hx, 0) << "no hero";
        ASSERT_FALSE(coins.empty());
        // Ids must be unique because the search records coins by id: with two coins of the same
        // id, reaching one would also vouch for the other.
        std::set<int> ids;
        for (const Coin& c : coins) {
            EXPECT_TRUE(c.id >= 1 && c.id <= 9) << "coin " << c.id << " has no image or voice";
            EXPECT_TRUE(ids.insert(c.id).second) << "coin " << c.id << " twice";
        }

        auto free = [&](double x, double y) {
            if (x < heroR || x > 800 - heroR || y < heroR || y > top - heroR) return false;
            for (const Box& b : walls) {
                // Distance from the circle's centre to the nearest point of the wall, 0 along an
                // axis where the centre is within the wall's span. For a wall starting at x = 30
                // with y inside its span, a centre at x = 27 gives 9, below 5.25 squared (27.56),
                // so it is blocked; x = 24 gives 36 and is free.
                const double dx = std::max({b.x0 - x, 0.0, x - b.x1}), dy = std::max({b.y0 - y, 0.0, y - b.y1});
                if (dx * dx + dy * dy < heroR * heroR) return false;
            }
            return true;
        };
        // The extra 1 includes both edges: 800 / 2.5 gives 321 columns and 390 / 2.5 gives 157
        // rows of grid points.
        const int nx = int(800 / step) + 1, ny = int(top / step) + 1;
        std::vector<char> seen(size_t(nx) * ny, 0);
        std::queue<std::pair<int, int>> todo;
        // Snaps the start to the nearest grid point, at most 1.25 points away on each axis: 47 /
        // 2.5 = 18.8 becomes 19, which is x = 47.5. The snapped point is tested for walls, as the
        // walk begins there.
        const int sx = int(std::lround(hx / step)), sy = int(std::lround(hy / step));
        ASSERT_TRUE(free(sx * step, sy * step)) << "the hero starts inside a wall";
        todo.push({sx, sy});
        seen[size_t(sy) * nx + sx] = 1;
        std::set<int> reached;
        while (!todo.empty()) {
            auto [cx, cy] = todo.front();
            todo.pop();
            // Tested from each point the hero can stand on. Coins never block the walk, so their
            // order along a corridor does not matter.
            for (const Coin& c : coins)
                if (std::hypot(cx * step - c.x, cy * step - c.y) <= heroR + coinR) reached.insert(c.id);
            const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (auto& dd : d) {
                const int x = cx + dd[0], y = cy + dd[1];
                if (x < 0 || y < 0 || x >= nx || y >= ny || seen[size_t(y) * nx + x]) continue;
                // Marked before the wall test, so a blocked point is also tested just once. A step
                // of 2.5 cannot jump over a wall, which is 15 points thick.
                seen[size_t(y) * nx + x] = 1;
                if (free(x * step, y * step)) todo.push({x, y});
            }
        }
        for (const Coin& c : coins) EXPECT_TRUE(reached.count(c.id)) << "coin " << c.id << " cannot be reached";
    }
}

// ---- platformer -----------------------------------------------------------------------------

// Tiles are 40 points; the hero's circle is 60 points across, so it needs two free tiles
// of height, and a jump (9 m/s up against 10 m/s^2, 2.5 m/s sideways, 40 points a metre)
// lifts it about four tiles and carries it about four tiles sideways. The test allows three
// of either, so a fruit that needs the very edge of a jump counts as unreachable.
TEST_F(AssetPack, EveryPlatformerFruitIsReachableAndAtMostThree) {
    const int jumpUp = 3, jumpSide = 3;
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("platformer " + std::to_string(level));
        auto map = eng::TMXTiledMap::load(packDir() + "/game410_gate" + std::to_string(level) + ".tmx");
        ASSERT_TRUE(map.isValid()) << map.getError();
        const eng::TMXLayer* blocks = map.getLayer("blocks");
        ASSERT_NE(blocks, nullptr);
        const int cols = blocks->width(), rows = blocks->height();
        EXPECT_LE(cols * 40, 1600);
        EXPECT_LE(rows * 40, 1600);
        // Outside the map the id is 0, so the helpers below can probe past an edge without reading
        // out of range.
        auto gid = [&](int c, int r) -> uint32_t {
            return (c < 0 || c >= cols || r < 0 || r >= rows) ? 0 : blocks->gidAt(c, r);
        };
        auto solid = [&](int c, int r) { uint32_t g = gid(c, r); return g >= 25 && g <= 29; };
        // Side edges and the top act as walls, but a row below the map counts as clear: a column
        // without ground is a drop, not a floor.
        auto clear = [&](int c, int r) { return c >= 0 && c < cols && r >= 0 && !solid(c, r); };
        // The hero takes two tiles, with its feet in row r and its head in r - 1. Row 0 therefore
        // never fits, as the head would be above the map.
        auto fits = [&](int c, int r) { return clear(c, r) && clear(c, r - 1); };

        int heroC = -1, heroR = -1;
        std::vector<std::pair<int, int>> fruits;
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                uint32_t g = gid(c, r);
                if (g == 37) { heroC = c; heroR = r; }
                // Ids 1 to 24 and 31 to 36 are fruit, 25 to 29 are solid ground and 37 is the
                // hero. Id 30 is none of these, so the hero passes through it.
                if ((g >= 1 && g <= 24) || (g >= 31 && g <= 36)) fruits.push_back({c, r});
            }
        ASSERT_GE(heroC, 0) << "no hero";
        EXPECT_LE(fruits.size(), 3u);
        EXPECT_FALSE(fruits.empty());

        // Where the hero comes to rest when it drops from (c, r); -1 when it falls off the world.
        auto land = [&](int c, int r) {
            while (r + 1 < rows && !solid(c, r + 1)) ++r;
            // The loop stops either on ground or in the last row. With 12 rows and ground in row
            // 10, a drop from row 4 rests in row 9; without ground it stops in row 11, and 12 < 12
            // fails, giving -1.
            return r + 1 < rows ? r : -1;
        };
        // Holds the cells where the hero has come to rest, each queued once. The touched set
        // further down is wider, as it also has the cells passed through on a jump.
        std::set<std::pair<int, int>> seen;
        std::queue<std::pair<int, int>> todo;
        const int startR = land(heroC, heroR);
        ASSERT_GE(startR, 0) << "the hero starts over a bottomless drop";
        todo.push({heroC, startR});
        seen.insert({heroC, startR});
        std::set<std::pair<int, int>> touched;
        auto visit = [&](int c, int r) {
            // Takes the -1 that land returns for a bottomless drop and discards it, so callers can
            // pass its result straight on. The insert must come last, or cells that do not fit
            // would be marked as seen.
            if (r >= 0 && fits(c, r) && seen.insert({c, r}).second) todo.push({c, r});
        };
        while (!todo.empty()) {
            auto [c, r] = todo.front();
            todo.pop();
            // Standing here and jumping straight up touches the free tiles above.
            touched.insert({c, r});
            touched.insert({c, r - 1});
            // The head rises from r - 1 to r - 4 in a jump of three tiles. From row 9 this adds
            // rows 7, 6 and 5, stopping at the first solid tile or the top of the map.
            for (int k = 2; k <= jumpUp + 1 && clear(c, r - k); ++k) touched.insert({c, r - k});
            for (int dc : {-1, 1}) {
                // A step sideways may also lead off a ledge, in which case land finds the row
                // below. Climbing even one tile is left to the jump.
                if (fits(c + dc, r)) visit(c + dc, land(c + dc, r));
                // A jump: rise in this column, cross at the apex row, then drop.
                for (int up = 1; up <= jumpUp; ++up) {
                    bool ok = true;
                    // The head ends up + 1 rows above the feet, so that many tiles must be clear.
                    // With the feet in row 9 and up = 3, these are rows 8 to 5.
                    for (int k = 1; k <= up + 1 && ok; ++k) ok = clear(c, r - k);
                    // Every column crossed is also a place to drop, so shorter jumps are covered
                    // on the way. The first blocked column ends the flight, since those beyond it
                    // lie behind the obstacle.
                    for (int s = 1; s <= jumpSide && ok; ++s) {
                        const int x = c + dc * s, apex = r - up;
                        ok = fits(x, apex);
                        if (!ok) break;
                        touched.insert({x, apex});
                        touched.insert({x, apex - 1});
                        // Tiles passed during the fall are not marked as touched; the landing cell
                        // gets its turn when it leaves the queue. That keeps the test on the
                        // strict side.
                        visit(x, land(x, apex));
                    }
                }
            }
        }
        for (auto [c, r] : fruits)
            EXPECT_TRUE(touched.count({c, r})) << "fruit at column " << c << ", row " << r << " cannot be reached";
    }
}

// ---- sounds ---------------------------------------------------------------------------------

TEST_F(AssetPack, NoSoundIsSilentOrClippedAndLengthsSuitTheirUse) {
    ASSERT_TRUE(audioOpen_) << Mix_GetError();
    for (const Entry& e : entries_) {
        if (e.kind != "audio") continue;
        SCOPED_TRACE(e.name);
        const std::string path = packDir() + "/" + e.name;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen is in bytes. The samples of the left and right channels alternate, so n counts
        // both.
        const size_t n = chunk->alen / sizeof(int16_t);
        double sum = 0;
        int peak = 0, fullRun = 0, longestFullRun = 0;
        for (size_t i = 0; i < n; ++i) {
            const int v = std::abs(int(s[i]));
            peak = std::max(peak, v);
            sum += double(s[i]) * s[i];
            // Counts neighbouring samples near full scale and starts again at the first quieter
            // one. The values 32767, -32768, 32710, 120 make a run of 3, which passes; a run of 4
            // is reported as clipped.
            fullRun = v >= 32700 ? fullRun + 1 : 0;
            longestFullRun = std::max(longestFullRun, fullRun);
        }
        // A loop must not open or close on silence, or every repeat is heard as a gap (the
        // decoder trims the encoder's padding, so what remains is the tune's own sound).
        auto edgeRms = [&](size_t from) {
            double e = 0;
            // 882 samples are 441 per channel, or 10 ms at 44100 Hz. A shorter sound uses what it
            // has, and the divisor of 1 covers an empty one.
            const size_t len = std::min<size_t>(882, n);
            for (size_t i = from; i < from + len && i < n; ++i) e += double(s[i]) * s[i];
            return std::sqrt(e / double(len ? len : 1));
        };
        // Without the comparison, n - 882 would wrap to a huge index for a sound shorter than the
        // window.
        const double headRms = edgeRms(0), tailRms = edgeRms(n > 882 ? n - 882 : 0);
        // Freed only now, because s points into the chunk's buffer and the edge measurements above
        // still read it.
        Mix_FreeChunk(chunk);
        const double rms = n ? std::sqrt(sum / n) : 0;
        EXPECT_GT(peak, 3000) << "nearly silent";
        EXPECT_GT(rms, 150) << "nearly silent";
        EXPECT_LT(longestFullRun, 4) << "clipped";

        const double seconds = eng::soundDuration(readFile(path));
        // rfind with position 0 tests for a prefix. Music is recognised by name alone, so a loop
        // named otherwise would be held to the 12 second limit for other sounds.
        const bool music = e.name.rfind("bgmusic_", 0) == 0 || e.name.find("_bgmusic_") != std::string::npos;
        if (music) {
            EXPECT_GT(headRms, 5.0) << "the loop starts with a gap";
            EXPECT_GT(tailRms, 5.0) << "the loop ends with a gap";
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 90.5);
        } else if (e.name.rfind("ef_", 0) == 0) {
            // Effects have no lower limit on their length, unlike the remaining sounds, which must
            // last at least 0.08 s.
            EXPECT_LE(seconds, 2.0) << "effects are short";
        } else {
            EXPECT_GE(seconds, 0.08);
            EXPECT_LE(seconds, 12.0);
        }
    }
}

// The play-time limit ends the app 4 s after the time-up message starts: the message is
// spoken (a line of its own in each language, not a tune) and over before the end.
TEST_F(AssetPack, TheTimeUpIsSpokenInEachLanguageAndEndsBeforeTheAppDoes) {
    const auto zh = readFile(packDir() + "/parentgate_fcm_timeup.mp3");
    const auto en = readFile(packDir() + "/en/parentgate_fcm_timeup.mp3");
    for (const auto* bytes : {&zh, &en}) {
        SCOPED_TRACE(bytes == &zh ? "Chinese" : "English");
        const double seconds = eng::soundDuration(*bytes);
        EXPECT_GE(seconds, 1.5) << "a sentence, not a blip";
        EXPECT_LE(seconds, 3.5) << "ends well before the app, 4 s after it began";
    }
    EXPECT_NE(zh, en) << "each language has its own";
}

}  // namespace
