// Playing the coin maze as a child does, with a finger held on the arrows: a path
// through a map computed from its walls, walked run by run, coin after coin. The coin
// maze's own tests and its row of the frame tests play the levels with these.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <queue>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game7/GameSence7.h"

namespace coin_maze {

constexpr float kPointsPerMetre = 15;
constexpr float kCell = 15;
// The hero's radius at the design size, in points: (34/15 x 0.7 x 2) x 0.25 metres.
constexpr float kHeroRadius = (34.0f / 15 * 0.7f * 2) * 0.25f * kPointsPerMetre;
constexpr float kStepLength = 4 * kPointsPerMetre * 0.025f;  // points walked per physics step
constexpr float kTopEdge = 480 - 90;

// Straight runs of a path: (arrow, end point). Arrows: 1 left, 2 right, 3 up, 4 down.
using Runs = std::vector<std::pair<int, eng::Vec2>>;

// Points the hero's centre can stand on with a margin, on a lattice through its start.
struct Grid {
    eng::Vec2 origin;
    float pitch = 2.5f;
    int nx = 0, ny = 0;
    std::vector<char> free;
    bool ok(int a, int b) const { return a >= 0 && b >= 0 && a < nx && b < ny && free[size_t(b * nx + a)]; }
    eng::Vec2 at(int a, int b) const { return origin + eng::Vec2(pitch * float(a), pitch * float(b)); }
};

inline Grid gridFor(const eng::TMXTiledMap& map, eng::Vec2 start) {
    const eng::TMXLayer* roads = map.getLayer("roads");
    std::vector<eng::Rect> walls;
    for (int i = 0; i < map.width_; ++i)
        for (int j = 0; j < map.height_; ++j)
            if (roads->gidAt(i, j))
                walls.emplace_back(kCell * float(i), kCell * float(map.height_ - 1 - j), kCell, kCell);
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
// reach of `to`, as straight runs; empty when there is none.
inline Runs route(const Grid& g, eng::Vec2 from, eng::Vec2 to) {
    int a0 = int(std::lround((from.x - g.origin.x) / g.pitch));
    int b0 = int(std::lround((from.y - g.origin.y) / g.pitch));
    Runs runs;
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

// One finger on the arrows of a maze.
struct Finger {
    eng::Driver& driver;
    GameSence7* game = nullptr;
    int held = 0;  // arrow under the finger

    eng::Vec2 hero() const { return game->getHero()->getPosition(); }
    eng::Vec2 arrow(int direction) const { return driver.worldCenterOf(game->getArrow(direction)); }
    void press(int direction) {
        release();
        driver.touchDown(arrow(direction));
        held = direction;
    }
    void release() {
        if (held) driver.touchUp(arrow(held));
        held = 0;
    }

    // Walks the runs with the arrows; each turn is pressed one step early, since the
    // new direction takes effect after the next step.
    void walk(const Runs& runs) {
        for (const auto& [dir, end] : runs) {
            press(dir);
            for (int i = 0; i < 4000 && driver.runningLayer() == game && game->getHero()->state == 0; ++i) {
                const eng::Vec2 p = hero();
                const float left = dir == 1   ? p.x - end.x
                                   : dir == 2 ? end.x - p.x
                                   : dir == 3 ? end.y - p.y
                                              : p.y - end.y;
                if (left <= kStepLength * 1.5f) break;
                driver.frame();
            }
        }
        release();
        driver.frame();
    }

    // Collects every coin left on the map of `level`, the nearest by path first.
    void collectAll(int level) {
        ASSERT_NE(game->getHero(), nullptr);
        char name[32];
        std::snprintf(name, sizeof name, "game7_gate%d.tmx", level);
        const eng::TMXTiledMap map = eng::TMXTiledMap::load(name);
        ASSERT_TRUE(map.isValid()) << map.getError();
        const Grid grid = gridFor(map, hero());
        while (!game->getEats().empty() && game->getHero()->state == 0) {
            Runs best;
            size_t bestLength = SIZE_MAX;
            for (Game7Eat* eat : game->getEats()) {
                Runs runs = route(grid, hero(), eat->getPosition());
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

}  // namespace coin_maze
