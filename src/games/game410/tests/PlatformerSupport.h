// What the platformer tests share: maps written by the test in place of the shipped
// ones, holding and tapping the screen-fixed buttons, and a player that walks and jumps
// through a map towards each fruit along a route planned from the map's tiles.
#pragma once
#include <box2d/box2d.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game410/GameSence410.h"
#include "tests/games/GamesTestSupport.h"
#include "tests/support/WorldHash.h"

// A map from rows of characters, top row first: 'a' a road block (gid 25), 'x' a box
// (29), '@' the hero (37), 'A'.. fruits 1.. (gid = number).
inline std::string platformTmx(const std::vector<std::string>& rows) {
    const size_t w = rows[0].size(), h = rows.size();
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" << w
        << "\" height=\"" << h << "\" tilewidth=\"40\" tileheight=\"40\">\n"
        << " <tileset firstgid=\"1\" name=\"platform\" tilewidth=\"40\" tileheight=\"40\" tilecount=\"37\" "
           "columns=\"37\"/>\n"
        << " <layer name=\"blocks\" width=\"" << w << "\" height=\"" << h << "\">\n  <data encoding=\"csv\">\n";
    for (size_t j = 0; j < h; ++j) {
        for (size_t i = 0; i < w; ++i) {
            const char c = rows[j][i];
            const int gid = c == 'a' ? 25 : c == 'x' ? 29 : c == '@' ? 37 : (c >= 'A' && c <= 'X') ? c - 'A' + 1 : 0;
            xml << gid << (i + 1 < w || j + 1 < h ? "," : "");
        }
        xml << "\n";
    }
    xml << "  </data>\n </layer>\n</map>\n";
    return xml.str();
}

class PlatformerTest : public GameTest {
protected:
    GameSence410* game = nullptr;
    int heldButton = 0;  // 1 left, 2 right

    void useMap(int level, const std::string& xml) { GameTest::useMap("game410_gate" + std::to_string(level) + ".tmx", xml); }
    GameSence410* openLevel(int level) {
        game = open<GameSence410>(GameSence410::createScene(level));
        heldButton = 0;
        return game;
    }

    // ---- the hand on the buttons ----------------------------------------------------------------
    eng::Vec2 screenOf(const eng::Node* node) const { return game->onScreen(node); }
    eng::Vec2 button(int which) const { return screenOf(which == 1 ? game->getLeftButton() : game->getRightButton()); }
    void hold(int which) {
        release();
        driver().touchDown(button(which), 1);
        heldButton = which;
    }
    void release() {
        if (heldButton) driver().touchUp(button(heldButton), 1);
        heldButton = 0;
    }
    void tapNode(const eng::Node* node) { driver().tapAt(screenOf(node)); }
    void jump() { tapNode(game->getJumpButton()); }
    // Closes an open card and waits for its fruit to settle in a slot.
    void closeCard() {
        if (!game->isCardOpen()) return;
        release();
        if (game->getCardClose()) tapNode(game->getCardClose());
        driver().runUntil([&] { return !game->isCardOpen(); }, 3);
    }

    // ---- the hero in points and tiles -----------------------------------------------------------------
    b2Vec2 heroPoint() const { return 40.0f * game->getHero()->GetPosition(); }
    float heroBottom() const { return heroPoint().y - 30; }
    int heroColumn() const { return int(std::floor(heroPoint().x / 40)); }
    // The row the hero stands in (row 0 at the top), from where his feet are.
    int heroRow() const { return game->getRows() - 1 - int(std::lround(heroBottom() / 40)); }
    bool settled() const { return game->isJumpReady() && std::fabs(game->getHero()->GetLinearVelocity().y) < 0.05f; }
    void waitSettled(double seconds = 3) {
        driver().runUntil([&] { return game->isCardOpen() || settledFor(4); }, seconds);
    }
    bool settledFor(int frames) {
        settledFrames = settled() ? settledFrames + 1 : 0;
        return settledFrames >= frames;
    }
    int settledFrames = 0;

    // ---- a route planned from the tiles -------------------------------------------------------------------
    struct Tiles {
        int cols = 0, rows = 0;
        std::vector<uint32_t> gid;
        uint32_t at(int c, int r) const {
            return c < 0 || c >= cols || r < 0 || r >= rows ? 0 : gid[size_t(r * cols + c)];
        }
        bool solid(int c, int r) const {
            const uint32_t g = at(c, r);
            return g >= 25 && g <= 29;
        }
        bool clear(int c, int r) const { return c >= 0 && c < cols && r >= 0 && !solid(c, r); }
        // The hero is a tile and a half tall: he needs his cell and the one above free.
        bool fits(int c, int r) const { return clear(c, r) && clear(c, r - 1); }
        int land(int c, int r) const {
            while (r + 1 < rows && !solid(c, r + 1)) ++r;
            return r + 1 < rows ? r : -1;
        }
    };
    static Tiles tilesOf(const std::string& file) {
        Tiles t;
        eng::TMXTiledMap map = eng::TMXTiledMap::load(file);
        const eng::TMXLayer* layer = map.getLayer("blocks");
        if (!map.isValid() || !layer) return t;
        t.cols = layer->width(), t.rows = layer->height();
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c) t.gid.push_back(layer->gidAt(c, r));
        return t;
    }
    // One move: walk one column (and drop where that ends), or jump `up` rows straight up
    // and then cross `side` columns in direction `dir`. The hero is a tile and a half wide,
    // so he rises with his body leaning into one neighbour column, the `stance` side.
    struct Move {
        int dir = 0, up = 0, side = 0, stance = 0;
        int toC = 0, toR = 0;
    };
    // Moves from a standing cell. A jump rises about four tiles; crossing starts once the
    // feet are above the target row, and the sideways reach shrinks the higher it goes.
    static std::vector<Move> movesFrom(const Tiles& t, int c, int r) {
        std::vector<Move> out;
        for (int dir : {-1, 1}) {
            if (t.fits(c + dir, r))
                if (int to = t.land(c + dir, r); to >= 0) out.push_back({dir, 0, 0, 0, c + dir, to});
            for (int up = 1; up <= 3; ++up) {
                auto risesIn = [&](int col, int from) {
                    for (int k = from; k <= up + 1; ++k)
                        if (!t.clear(col, r - k)) return false;
                    return true;
                };
                int stance = 0;
                if (risesIn(c, 1)) stance = risesIn(c - dir, 0) ? -dir : risesIn(c + dir, 0) ? dir : 0;
                if (stance == 0) continue;
                const int reach = up == 3 ? 1 : 2;
                for (int s = 1; s <= reach; ++s) {
                    const int x = c + dir * s, apex = r - up;
                    if (!t.fits(x, apex)) break;
                    if (int to = t.land(x, apex); to >= 0) out.push_back({dir, up, s, stance, x, to});
                }
            }
        }
        return out;
    }
    // Shortest list of moves to a cell where the hero's body covers tile (fc, fr).
    static std::vector<Move> routeTo(const Tiles& t, int c, int r, int fc, int fr) {
        using Cell = std::pair<int, int>;
        std::map<Cell, std::pair<Cell, Move>> from;
        std::queue<Cell> todo;
        todo.push({c, r});
        from[{c, r}] = {{c, r}, {}};
        while (!todo.empty()) {
            const Cell at = todo.front();
            todo.pop();
            if (at.first == fc && (at.second == fr || at.second - 1 == fr)) {
                std::vector<Move> path;
                for (Cell k = at; k != Cell{c, r}; k = from[k].first) path.insert(path.begin(), from[k].second);
                return path;
            }
            for (const Move& m : movesFrom(t, at.first, at.second))
                if (from.emplace(Cell{m.toC, m.toR}, std::pair{at, m}).second) todo.push({m.toC, m.toR});
        }
        return {};
    }
    // Carries out one move. A card that opens on the way stops him; the caller plans again
    // from wherever he then stands.
    void perform(const Tiles& t, const Move& m) {
        // Where he ends, kept clear of a block beside that cell, which his width would
        // otherwise catch on the way down.
        auto solidBeside = [&](int dc) { return t.solid(m.toC + dc, m.toR) || t.solid(m.toC + dc, m.toR - 1); };
        const float targetX = 40.0f * float(m.toC) + 20 + (solidBeside(1) ? -14.0f : solidBeside(-1) ? 14.0f : 0.0f);
        auto reached = [&] { return m.dir < 0 ? heroPoint().x <= targetX + 4 : heroPoint().x >= targetX - 4; };
        if (m.up > 0) {
            // Lean into the stance column, so his head clears the blocks above the other.
            const float pre = 40.0f * float(heroColumn()) + 20 + float(m.stance) * 9;
            if (std::fabs(heroPoint().x - pre) > 3) {
                const bool leftwards = pre < heroPoint().x;
                hold(leftwards ? 1 : 2);
                driver().runUntil(
                    [&] {
                        return game->isCardOpen() || (leftwards ? heroPoint().x <= pre + 2 : heroPoint().x >= pre - 2);
                    },
                    1);
                release();
                driver().advance(0.05);
            }
            if (game->isCardOpen()) return;
            const float startBottom = heroBottom();
            jump();
            driver().runUntil(
                [&] {
                    return game->isCardOpen() || heroBottom() >= startBottom + 40.0f * float(m.up) + 6 ||
                           game->getHero()->GetLinearVelocity().y <= 0;
                },
                2);
        }
        if (!game->isCardOpen()) {
            hold(m.dir < 0 ? 1 : 2);
            driver().runUntil([&] { return game->isCardOpen() || reached(); }, 3);
            release();
        }
        settledFrames = 0;
        waitSettled();
    }
    // Plays until every fruit is collected and every card closed, or time runs out.
    bool collectAll(const Tiles& t, double seconds = 150) {
        const double end = driver().now() + seconds;
        while (driver().now() < end) {
            closeCard();
            std::vector<const eng::Sprite*> left;
            for (const eng::Sprite* f : game->getFruits())
                if (f->isVisible()) left.push_back(f);
            if (left.empty()) return true;
            std::vector<Move> best;
            for (const eng::Sprite* f : left) {
                const int fc = int(f->getPositionX() / 40), fr = t.rows - 1 - int(f->getPositionY() / 40);
                std::vector<Move> path = routeTo(t, heroColumn(), heroRow(), fc, fr);
                if (!path.empty() && (best.empty() || path.size() < best.size())) best = path;
            }
            if (best.empty()) return false;
            perform(t, best.front());
        }
        return false;
    }

private:
};
