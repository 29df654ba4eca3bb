// What the writing-practice tests share: the record store's file read with the
// sqlite3 shell, strokes on the tracing pad, and the saved pictures read back.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Record.h"
#include "games/game10/GameSence10RecordDetail.h"
#include "games/game10/GameSence10Write.h"
#include "games/game10/SqliteManager.h"
#include "tests/support/AppFixture.h"

inline std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Output of the sqlite3 shell for one statement on the app's database file.
inline std::string sqliteShell(const std::string& sql) {
    std::string cmd = "sqlite3 " + shellQuoted(SqliteManager::databasePath()) + " " + shellQuoted(sql) + " 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char chunk[512];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, p)) > 0) out.append(chunk, n);
        pclose(p);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// Alpha of one pixel of a PNG, in window points from the bottom left; -1 when unreadable.
inline int pngAlphaAt(const std::string& path, int x, int yFromBottom) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return -1;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return -1;
    int alpha = -1;
    int y = rgba->h - 1 - yFromBottom;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        alpha = row[x * 4 + 3];
    }
    SDL_FreeSurface(rgba);
    return alpha;
}

class WritingFixture : public AppFixture {
protected:
    // The menu, then the hub (which creates the tables), then the tracing scene.
    GameSence10Write* openWriting() {
        startToMenu();
        if (!show(GameSence10::createScene())) return nullptr;
        if (!show(GameSence10Write::createScene())) return nullptr;
        return layer<GameSence10Write>();
    }
    GameSence10Write* writer() { return layer<GameSence10Write>(); }

    // A point of the writing pad, as fractions of its box.
    eng::Vec2 padPoint(float fx, float fy) {
        eng::Rect box = writer()->getWritingPad()->getBoundingBox();
        return {box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy};
    }
    // A stroke through the given points, one move event per point.
    void stroke(const std::vector<eng::Vec2>& points) {
        driver().touchDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            driver().touchMove(points[i]);
            driver().frame();
        }
        driver().touchUp(points.back());
    }
    void tapNode(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
    // Draws a short stroke, saves, and waits for the flight to end.
    void traceAndSave() {
        stroke({padPoint(0.3f, 0.5f), padPoint(0.5f, 0.6f), padPoint(0.7f, 0.4f)});
        tapNode(writer()->getSaveButton());
        driver().advance(2.0);
    }
    // Skips when the asset pack is missing: the pad and buttons then have no size.
    bool haveArt() {
        GameSence10Write* w = writer();
        return w && w->getWritingPad()->getContentSize().width > 0;
    }
};

#define REQUIRE_ART()                                                    \
    do {                                                                 \
        if (!haveArt()) GTEST_SKIP() << "asset pack not built (make assets)"; \
    } while (0)
