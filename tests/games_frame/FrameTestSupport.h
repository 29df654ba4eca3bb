// Shared helpers of the mini-game tests: opening a game at a level, waiting for scene
// changes to settle, tapping nodes where a child would, and playing a level to its win.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "games/frame/MiniGameFrame.h"
#include "engine/Engine.h"
#include "games/game1/GameSence1.h"
#include "games/game2/GameSence2.h"
#include "games/game4/GameSence4.h"
#include "games/game5/GameSence5.h"
#include "tests/support/AppFixture.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"

// Texts of the log entries of one category ("effect", "music") containing `part`.
inline std::vector<std::string> logged(const std::vector<eng::LoggedEvent>& log, const std::string& category,
                                       const std::string& part = "") {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e.category == category && e.what.find(part) != std::string::npos) out.push_back(e.what);
    return out;
}

class FrameFixture : public AppFixture {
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

    // A play tap; with the result dialog up, taps that would land on its buttons are left
    // out, so that replaying a level probes the play taps alone.
    void tapPlay(const eng::Node* node) {
        MiniGameFrame* f = frame();
        const eng::Vec2 p = driver().worldCenterOf(node);
        if (f && f->isResultShown() && (SenceBase::hit(f->getMainButton(), p) || SenceBase::hit(f->getRetryButton(), p)))
            return;
        tapNode(node);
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

    // Plays the running level to its win through taps, as a child who knows the answer
    // would, and returns once the winning animation has been started. The player is the
    // game's row of gameCases(), found by the running frame's level key.
    void winLevel();

private:
    friend struct FramePlayers;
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
    double winToNext;  // seconds from the winning tap to the next scene change
    bool stopsEffects;
    void (*win)(FrameFixture& test, MiniGameFrame* game);
};

inline void PrintTo(const GameCase& game, std::ostream* os) { *os << game.name; }

// The players: taps only, through the fixture's tapPlay.
struct FramePlayers {
    static void fruit(FrameFixture& t, MiniGameFrame* f) {
        auto* g = static_cast<GameSence1*>(f);
        for (eng::Sprite* b : g->getAllNumberButtons())
            if (b->getTag() == g->getRightAnswer()) t.tapPlay(b);
    }
    static void vegetables(FrameFixture& t, MiniGameFrame* f) {
        auto* g = static_cast<GameSence2*>(f);
        t.driver().runUntil([g] { return g->isTouchReady(); }, 5.0);
        int left = g->getWantedQuantity();
        const std::vector<eng::Sprite*> stall = g->getStall();
        for (eng::Sprite* v : stall)
            if (left > 0 && v->getTag() == g->getWantedType()) {
                t.tapPlay(v);
                --left;
            }
    }
    static void equations(FrameFixture& t, MiniGameFrame* f) {
        auto* g = static_cast<GameSence4*>(f);
        for (eng::Sprite* b : g->getAnswerButtons())
            if (b->getTag() == g->getResult()) t.tapPlay(b);
    }
    static void cards(FrameFixture& t, MiniGameFrame* f) {
        auto* g = static_cast<GameSence5*>(f);
        const std::vector<eng::Sprite*> cards = g->getCards();
        for (int value = 1; value <= g->getCardCount() / 2; ++value) {
            for (eng::Sprite* c : cards)
                if (c->getTag() == value) t.tapPlay(c);
            // Turn (0.3 s), look (1.2 s), then the pair is gone.
            t.driver().runUntil([g] { return g->getOpenCount() == 0; }, 3.0);
        }
    }
};

inline const std::vector<GameCase>& gameCases() {
    static const std::vector<GameCase> cases = {
        {"FruitCounting", 1, 9, &GameSence1::createScene, "bgmusic_game1.mp3", 3.0, true, &FramePlayers::fruit},
        {"VegetableBasket", 2, 6, &GameSence2::createScene, "bgmusic_game2.mp3", 3.5, true, &FramePlayers::vegetables},
        {"EquationAnswers", 4, 20, &GameSence4::createScene, "bgmusic_game4.mp3", 1.5, false, &FramePlayers::equations},
        {"MemoryCards", 5, 3, &GameSence5::createScene, "bgmusic_game5.mp3", 2.0, false, &FramePlayers::cards},
    };
    return cases;
}

inline void FrameFixture::winLevel() {
    MiniGameFrame* f = frame();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->getFrameConfig(), nullptr);
    for (const GameCase& c : gameCases())
        if (c.gameNo == f->getFrameConfig()->gameNo) return c.win(*this, f);
    FAIL() << "no row in gameCases() for " << eng::classNameOf(f);
}
