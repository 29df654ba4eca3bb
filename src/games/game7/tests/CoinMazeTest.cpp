// The coin maze: walls that hold, the held arrows, coins counted in one step, broken
// maps, and every shipped map played to its end along a path computed from the map.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <queue>
#include <sstream>

#include "engine/Engine.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game7/GameSence7.h"
#include "tests/games/GamesTestSupport.h"

namespace {
constexpr float kPointsPerMetre = 15;
constexpr float kCell = 15;
// The hero's radius at the design size, in points: (34/15 x 0.7 x 2) x 0.25 metres.
constexpr float kHeroRadius = (34.0f / 15 * 0.7f * 2) * 0.25f * kPointsPerMetre;
constexpr float kStepLength = 4 * kPointsPerMetre * 0.025f;  // points walked per physics step
constexpr float kTopEdge = 480 - 90;

// A map from rows of characters, top row first: '#' wall image 1 (gid 10), '%' wall
// image 2, 'H' the hero, a digit a coin of that number, 'a' to 'i' the hero standing
// on coin 1 to 9.
std::string tmxFrom(const std::vector<std::string>& rows) {
    const size_t w = rows[0].size(), h = rows.size();
    auto layer = [&](const char* name, auto gidOf) {
        std::ostringstream out;
        out << " <layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h
            << "\">\n  <data encoding=\"csv\">\n";
        for (size_t j = 0; j < h; ++j) {
            for (size_t i = 0; i < w; ++i) out << gidOf(rows[j][i]) << (i + 1 < w || j + 1 < h ? "," : "");
            out << "\n";
        }
        out << "  </data>\n </layer>\n";
        return out.str();
    };
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\""
        << w << "\" height=\"" << h << "\" tilewidth=\"15\" tileheight=\"15\">\n"
        << " <tileset firstgid=\"1\" name=\"maze\" tilewidth=\"15\" tileheight=\"15\" tilecount=\"12\" columns=\"12\"/>\n"
        << layer("roads", [](char c) { return c == '#' ? 10 : c == '%' ? 11 : 0; })
        << layer("heros", [](char c) { return c == 'H' || (c >= 'a' && c <= 'i') ? 1 : 0; })
        << layer("eats", [](char c) { return c >= '1' && c <= '9' ? c - '0' : c >= 'a' && c <= 'i' ? c - 'a' + 1 : 0; })
        << "</map>\n";
    return xml.str();
}
}  // namespace

class CoinMaze : public GameTest {
protected:
    GameSence7* game = nullptr;
    int held = 0;  // arrow under the finger

    void useMap(int level, const std::string& xml) { GameTest::useMap("game7_gate" + std::to_string(level) + ".tmx", xml); }
    void openLevel(int level) {
        game = open<GameSence7>(GameSence7::createScene(level, false));
        ASSERT_NE(game, nullptr);
    }
    eng::Vec2 hero() const { return game->getHero()->getPosition(); }
    eng::Vec2 arrow(int direction) { return driver().worldCenterOf(game->getArrow(direction)); }
    void press(int direction) {
        release();
        driver().touchDown(arrow(direction));
        held = direction;
    }
    void release() {
        if (held) driver().touchUp(arrow(held));
        held = 0;
    }

    // ---- a path through a map, computed from its walls ----------------------------------------
    struct Grid {
        eng::Vec2 origin;
        float pitch = 2.5f;
        int nx = 0, ny = 0;
        std::vector<char> free;
        bool ok(int a, int b) const { return a >= 0 && b >= 0 && a < nx && b < ny && free[size_t(b * nx + a)]; }
        eng::Vec2 at(int a, int b) const { return origin + eng::Vec2(pitch * float(a), pitch * float(b)); }
    };
    // Points the hero's centre can stand on with a margin, on a lattice through its start.
    Grid gridFor(const eng::TMXTiledMap& map, eng::Vec2 start) const {
        const eng::TMXLayer* roads = map.getLayer("roads");
        std::vector<eng::Rect> walls;
        for (int i = 0; i < map.width_; ++i)
            for (int j = 0; j < map.height_; ++j)
                if (roads->gidAt(i, j)) walls.emplace_back(kCell * float(i), kCell * float(map.height_ - 1 - j), kCell, kCell);
        Grid g;
        const float clear = kHeroRadius + 4;
        g.origin = {std::fmod(start.x, g.pitch), std::fmod(start.y, g.pitch)};
        g.nx = int(800 / g.pitch), g.ny = int(kTopEdge / g.pitch);
        g.free.assign(size_t(g.nx * g.ny), 0);
        for (int b = 0; b < g.ny; ++b)
            for (int a = 0; a < g.nx; ++a) {
                const eng::Vec2 p = g.at(a, b);
                bool free = p.x > clear && p.x < 800 - clear && p.y > clear && p.y < kTopEdge - clear;
                for (const eng::Rect& r : walls) {
                    if (!free) break;
                    const float dx = std::max({r.getMinX() - p.x, 0.0f, p.x - r.getMaxX()});
                    const float dy = std::max({r.getMinY() - p.y, 0.0f, p.y - r.getMaxY()});
                    free = dx * dx + dy * dy > clear * clear;
                }
                g.free[size_t(b * g.nx + a)] = free;
            }
        return g;
    }
    // Breadth-first path from the lattice point nearest `from` to the first point within
    // reach of `to`, as straight runs: (direction, end point).
    static std::vector<std::pair<int, eng::Vec2>> route(const Grid& g, eng::Vec2 from, eng::Vec2 to) {
        int a0 = int(std::lround((from.x - g.origin.x) / g.pitch));
        int b0 = int(std::lround((from.y - g.origin.y) / g.pitch));
        std::vector<std::pair<int, eng::Vec2>> runs;
        // A hero that stands closer to a wall than the margin first steps straight out
        // to the nearest point with room around it.
        if (!g.ok(a0, b0)) {
            for (int d = 1; d < 40 && !g.ok(a0, b0); ++d) {
                const int da[4] = {-d, d, 0, 0}, db[4] = {0, 0, d, -d};
                for (int k = 0; k < 4; ++k)
                    if (g.ok(a0 + da[k], b0 + db[k])) {
                        a0 += da[k], b0 += db[k];
                        runs.emplace_back(k + 1, g.at(a0, b0));
                        break;
                    }
            }
        }
        std::vector<int> prev(g.free.size(), -1);
        std::queue<int> open;
        open.push(b0 * g.nx + a0);
        prev[size_t(b0 * g.nx + a0)] = b0 * g.nx + a0;
        int goal = -1;
        const int da[4] = {-1, 1, 0, 0}, db[4] = {0, 0, 1, -1};  // left, right, up, down
        while (!open.empty() && goal < 0) {
            const int n = open.front();
            open.pop();
            if (g.at(n % g.nx, n / g.nx).distance(to) < 10) goal = n;
            for (int k = 0; k < 4; ++k) {
                const int a = n % g.nx + da[k], b = n / g.nx + db[k];
                if (g.ok(a, b) && prev[size_t(b * g.nx + a)] < 0) {
                    prev[size_t(b * g.nx + a)] = n;
                    open.push(b * g.nx + a);
                }
            }
        }
        if (goal < 0) return {};
        std::vector<int> cells;
        for (int n = goal; prev[size_t(n)] != n; n = prev[size_t(n)]) cells.push_back(n);
        cells.push_back(b0 * g.nx + a0);
        for (size_t k = cells.size() - 1; k > 0; --k) {
            const int from_ = cells[k], to_ = cells[k - 1];
            const int dir = to_ == from_ - 1 ? 1 : to_ == from_ + 1 ? 2 : to_ > from_ ? 3 : 4;
            const eng::Vec2 end = g.at(to_ % g.nx, to_ / g.nx);
            if (!runs.empty() && runs.back().first == dir)
                runs.back().second = end;
            else
                runs.emplace_back(dir, end);
        }
        return runs;
    }
    // Walks the runs with the arrows; each turn is pressed one step early, since the
    // new direction takes effect after the next step.
    void walk(const std::vector<std::pair<int, eng::Vec2>>& runs) {
        for (const auto& [dir, end] : runs) {
            press(dir);
            for (int i = 0; i < 4000 && layer<GameSence7>() == game && game->getHero()->state == 0; ++i) {
                const eng::Vec2 p = hero();
                const float left = dir == 1 ? p.x - end.x : dir == 2 ? end.x - p.x : dir == 3 ? end.y - p.y : p.y - end.y;
                if (left <= kStepLength * 1.5f) break;
                driver().frame();
            }
        }
        release();
        driver().frame();
    }
    void collectAll(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "game7_gate%d.tmx", level);
        const eng::TMXTiledMap map = eng::TMXTiledMap::load(name);
        ASSERT_TRUE(map.isValid()) << map.getError();
        const Grid grid = gridFor(map, hero());
        while (!game->getEats().empty() && game->getHero()->state == 0) {
            // The nearest remaining coin by path.
            std::vector<std::pair<int, eng::Vec2>> best;
            size_t bestLength = SIZE_MAX;
            for (Game7Eat* eat : game->getEats()) {
                auto runs = route(grid, hero(), eat->getPosition());
                ASSERT_FALSE(runs.empty()) << "no way to coin " << eat->value;
                size_t length = 0;
                eng::Vec2 p = hero();
                for (const auto& run : runs) length += size_t(run.second.distance(p)), p = run.second;
                if (length < bestLength) bestLength = length, best = runs;
            }
            const size_t before = game->getEats().size();
            walk(best);
            ASSERT_LT(game->getEats().size(), before) << "the walk did not reach a coin";
        }
    }

};

TEST_F(CoinMaze, AHeldArrowWalksIntoAWallWithoutPassingIt) {
    useMap(1, tmxFrom({"############",
                       "#..........#",
                       "#..........#",
                       "#H.........#",
                       "#..........#",
                       "#.........9#",
                       "############"}));
    openLevel(1);
    ASSERT_NE(game->getHero(), nullptr);
    EXPECT_NEAR(hero().x, 32, 0.01);
    EXPECT_NEAR(hero().y, 15 * 3 + 17, 0.01);
    struct Case {
        int direction;
        float limit;  // the wall face minus the hero's radius
    };
    for (const Case& c : {Case{2, 165 - kHeroRadius}, Case{3, 90 - kHeroRadius}, Case{1, 15 + kHeroRadius},
                          Case{4, 15 + kHeroRadius}}) {
        SCOPED_TRACE(c.direction);
        press(c.direction);
        driver().advance(4);
        const float along = c.direction <= 2 ? hero().x : hero().y;
        EXPECT_NEAR(along, c.limit, 0.5);
        EXPECT_EQ(game->getHero()->moveDirection, c.direction) << "still pushing";
        driver().advance(1);
        EXPECT_NEAR(c.direction <= 2 ? hero().x : hero().y, along, 0.01);
    }
    release();
    EXPECT_EQ(game->getEatTotal(), 1);
}

TEST_F(CoinMaze, ThePlayAreaEndsNinetyPointsBelowTheTop) {
    useMap(1, tmxFrom({"H....................9"}));  // no walls: only the edges hold
    openLevel(1);
    press(3);
    driver().advance(8);
    EXPECT_NEAR(hero().y, kTopEdge - kHeroRadius, 0.5);
    press(1);
    driver().advance(2);
    EXPECT_NEAR(hero().x, kHeroRadius, 0.5);
    release();
}

TEST_F(CoinMaze, WhereTheFingerLiftsDecidesWhetherTheHeroStops) {
    struct Case {
        const char* name;
        eng::Vec2 liftAt;  // window point; {0, 0}: on the same arrow
        int otherArrow;    // lift on this arrow instead (0: none)
        bool stops;
    };
    for (const Case& c : {Case{"on the same arrow", {0, 0}, 0, true},
                          Case{"slid off the arrows", {400, 300}, 0, false},
                          Case{"on another arrow", {0, 0}, 3, false}}) {
        SCOPED_TRACE(c.name);
        useMap(1, tmxFrom({"########################",
                           "#H.....................#",
                           "#.....................9#",
                           "########################"}));
        openLevel(1);
        driver().touchDown(arrow(2));
        driver().advance(0.5);
        const eng::Vec2 lift = c.otherArrow ? arrow(c.otherArrow) : c.liftAt.x > 0 ? c.liftAt : arrow(2);
        driver().touchMove(lift);
        driver().touchUp(lift);
        EXPECT_EQ(game->getHero()->moveDirection, c.stops ? 0 : 2);
        driver().frame();
        const float x = hero().x;
        driver().advance(0.5);
        if (c.stops)
            EXPECT_NEAR(hero().x, x, 0.01);
        else
            EXPECT_GT(hero().x, x + 20);
        EXPECT_EQ(game->getHero()->faceDirection, 2);
    }
}

TEST_F(CoinMaze, TwoCoinsTouchedInOneStepBothCount) {
    struct Case {
        std::vector<std::string> rows;
        bool ends;
    };
    // The hero stands on two coins at once; a third far away keeps the level going.
    for (const Case& c : {Case{{"#########", "#a2....3#", "#.......#", "#########"}, false},
                          Case{{"#########", "#a2.....#", "#.......#", "#########"}, true}}) {
        SCOPED_TRACE(c.ends);
        useMap(1, tmxFrom(c.rows));
        driver().takeLog();
        ASSERT_TRUE(show(GameSence7::createScene(1, false)));
        game = layer<GameSence7>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->getEatTotal(), c.ends ? 2 : 3);
        driver().runUntil([&] { return game->getEatCount() > 0; }, 1);
        EXPECT_EQ(game->getEatCount(), 2);
        std::vector<double> when;
        for (const eng::LoggedEvent& e : driver().takeLog())
            if (e.what == "play n1.mp3" || e.what == "play n2.mp3") when.push_back(e.time);
        ASSERT_EQ(when.size(), 2u);
        EXPECT_EQ(when[0], when[1]) << "both in the same step";
        EXPECT_EQ(game->getHero()->state, c.ends ? 2 : 0);
        if (c.ends) {
            driver().runUntil([&] { return layer<GameSence7>() && layer<GameSence7>() != game; }, 4);
            ASSERT_NE(layer<GameSence7>(), nullptr);
            EXPECT_EQ(GameSence7::id, 2);
            driver().advance(1.1);
        }
    }
}

TEST_F(CoinMaze, AnUnreadableMapGivesAnEmptyMazeThatCanBeLeft) {
    for (const char* broken : {"<map width=\"3\" height=\"2\"><layer name=\"roads\"", "not a map at all", ""}) {
        SCOPED_TRACE(broken);
        useMap(1, broken);
        openLevel(1);
        EXPECT_EQ(game->getHero(), nullptr);
        EXPECT_TRUE(game->getEats().empty());
        press(2);
        driver().advance(0.5);
        release();
        driver().tap(93, 90);
        EXPECT_TRUE(runUntilScreen("GateSence", 3));
    }
}

TEST_F(CoinMaze, EveryShippedMapIsPlayedToItsEnd) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        openLevel(level);
        ASSERT_NE(game->getHero(), nullptr);
        ASSERT_GT(game->getEatTotal(), 0) << "every shipped map holds coins";
        EXPECT_EQ(driver().store()["game7_need_visit_gateid"], std::to_string(level));
        collectAll(level);
        EXPECT_EQ(game->getEatCount(), game->getEatTotal());
        EXPECT_EQ(game->getHero()->state, 2);
        if (level < 3) {
            driver().runUntil([&] { return layer<GameSence7>() && layer<GameSence7>() != game; }, 4);
            ASSERT_NE(layer<GameSence7>(), nullptr);
            EXPECT_EQ(GameSence7::id, level + 1);
            driver().advance(1.1);
        } else {
            driver().advance(3.1);
            EXPECT_TRUE(game->isResultShown());
            EXPECT_TRUE(contains(effects(), "result_success.mp3"));
        }
    }
}
