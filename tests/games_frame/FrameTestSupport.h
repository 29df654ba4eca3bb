// Shared helpers of the mini-game tests: opening a game at a level, waiting for scene
// changes to settle, tapping nodes where a child would, and playing a level to its win.
#pragma once
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "games/frame/MiniGameFrame.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "tests/support/AppFixture.h"

// Texts of the log entries of one category ("effect", "music") containing `part`.
inline std::vector<std::string> logged(const std::vector<eng::LoggedEvent>& log, const std::string& category,
                                       const std::string& part = "") {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.category == category && e.what.find(part) != std::string::npos) out.push_back(e.what);
    return out;
}

class FrameFixture : public AppFixture {
public:
    // What a game's player (its row's `win`) may use: the driver and the play taps.
    using AppFixture::driver;

    // A play tap; with the result dialog up, taps that would land on its buttons are left
    // out, so that replaying a level probes the play taps alone.
    void tapPlay(const eng::Node* node) {
        MiniGameFrame* f = frame();
        const eng::Vec2 p = driver().worldCenterOf(node);
        if (f && f->isResultShown() && (SceneBase::hit(f->getMainButton(), p) || SceneBase::hit(f->getRetryButton(), p)))
            return;
        tapNode(node);
    }

protected:
    void SetUp() override { startToMenu(); }

    // Taps land on sprites by their bounding boxes; without the asset pack they have no size.
    static bool haveArt() { return eng::TextureCache::getInstance()->addImage("btn_fallback.png") != nullptr; }

    static bool inTransition() { return eng::Director::getInstance()->isInTransition(); }

    // Runs frames until a scene change asked for by the last input has happened: the
    // replacement takes effect on the next frame, then its transition runs.
    void settle(double maxSeconds = 5.0) {
        driver().frame();
        driver().runUntil([] { return !inTransition(); }, maxSeconds);
    }

    MiniGameFrame* frame() { return layer<MiniGameFrame>(); }

    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        driver().tapAt(driver().worldCenterOf(node));
    }

    // One digit traced on the writing pad and saved, as a child does it: an exercise
    // with its first picture.
    void traceOneDigit() {
        ASSERT_TRUE(show(GameSence10::createScene()));
        ASSERT_TRUE(show(GameSence10Write::createScene()));
        GameSence10Write* w = layer<GameSence10Write>();
        const eng::Rect pad = w->getWritingPad()->getBoundingBox();
        const eng::Vec2 a(pad.getMidX() - 30, pad.getMidY()), b(pad.getMidX() + 30, pad.getMidY() + 20);
        driver().touchDown(a);
        driver().touchMove(b);
        driver().frame();
        driver().touchUp(b);
        tapNode(w->getSaveButton());
        driver().advance(2.0);
    }

    // Plays the running level to its win through the driver (taps, drags, held fingers,
    // the time it takes), as a child who knows the answer would, and returns once the
    // winning animation has been started. The player is the game's row of gameCases(),
    // found by the running frame's level key.
    void winLevel();
};

#define REQUIRE_ART()                                                          \
    do {                                                                       \
        if (!haveArt()) GTEST_SKIP() << "asset pack not built (make assets)"; \
    } while (0)

// One game of the table: how to build it, how long its win takes to move on, and how a
// child who knows the answer wins a level of it.
struct GameCase {
    const char* name;
    int gameNo;
    int levels;
    eng::Scene* (*createScene)(int level, bool restartMusic);
    const char* music;
    double winToNext;  // seconds from the winning move to the next scene change
    bool stopsEffects;
    void (*win)(FrameFixture& test, MiniGameFrame* game);
    // Every build of the game starts its music, a level change inside it too; in the
    // others the music runs on from one level to the next and across the dialog's choice.
    bool restartsMusic = false;
};

inline void PrintTo(const GameCase& game, std::ostream* os) { *os << game.name; }

// The table of frame games. Each game's row lives in its own folder, in
// src/games/<game>/tests/FrameRow.cpp, which every test program links:
//
//   const FrameRow kRow({"FruitCounting", 1, 9, &GameSence1::createScene, "bgmusic_game1.mp3", 3.0, true, &fruit});
//
// so a new frame game joins the frame tests (and winLevel()) with a file of its own.
inline std::vector<GameCase>& frameRowTable() {
    static std::vector<GameCase> rows;
    return rows;
}

// A game that plays the frame's levels but whose levels no player of a row can win has
// no row; its FrameRow.cpp says so instead, naming the tests of its own that play its
// levels through to the result. Every other frame game of the catalogue must have a row
// (FrameFixture.EveryFrameGameOfTheCatalogueHasARow).
struct FrameGameWithoutRow {
    int gameNo;
    const char* playedBy;  // its own tests that win its levels
};
inline std::vector<FrameGameWithoutRow>& framesWithoutRow() {
    static std::vector<FrameGameWithoutRow> games;
    return games;
}

struct FrameRow {
    explicit FrameRow(const GameCase& row) { frameRowTable().push_back(row); }
    explicit FrameRow(const FrameGameWithoutRow& game) { framesWithoutRow().push_back(game); }
};

// The rows in level-key order, whichever order the programs' files registered them in.
inline std::vector<GameCase> gameCases() {
    std::vector<GameCase> rows = frameRowTable();
    std::sort(rows.begin(), rows.end(), [](const GameCase& a, const GameCase& b) { return a.gameNo < b.gameNo; });
    return rows;
}

inline void FrameFixture::winLevel() {
    MiniGameFrame* f = frame();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->getFrameConfig(), nullptr);
    for (const GameCase& c : gameCases())
        if (c.gameNo == f->getFrameConfig()->gameNo) return c.win(*this, f);
    FAIL() << "no frame row (its game's tests/FrameRow.cpp) for " << eng::classNameOf(f);
}
