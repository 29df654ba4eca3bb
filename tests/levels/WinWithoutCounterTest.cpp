// A game whose level counter label is missing is still won: the wait after the cheer
// runs on the layer, and the next level opens.
#include <gtest/gtest.h>

#include "games/game5/GameSence5.h"
#include "games/game6/GameSence6.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {
// The game as built, minus its counter label.
template <class Game>
class WithoutCounter : public Game {
public:
    bool init() override {
        if (!Game::init()) return false;
        if (this->levelLabel) {
            this->levelLabel->removeFromParent();
            this->levelLabel = nullptr;
        }
        return true;
    }
};
}  // namespace

class WinWithoutCounter : public FrameFixture {
public:
    // Opens `Game` at level 1 without its counter, wins it with `play` and returns the
    // level of the screen that follows (0 when none followed).
    template <class Game>
    int levelAfterWinning(void (WinWithoutCounter::*play)(Game*)) {
        Game::id = 1;
        Game::isChangeMusic = false;
        if (!show(makeSceneWith<WithoutCounter<Game>>())) return 0;
        auto* game = layer<Game>();
        if (!game || game->getLevelLabel()) return 0;
        (this->*play)(game);
        driver().runUntil([&] { return layer<Game>() && layer<Game>() != game; }, 6.0);
        settle();
        return layer<Game>() != game && layer<Game>() ? layer<Game>()->getLevel() : 0;
    }
    void playCards(GameSence5*) { winLevel(); }
    // Two rings: left to middle, left to right, middle to right.
    void playRings(GameSence6*) {
        const float towerX[4] = {0, 25, 55, 85};
        for (auto [from, to] : {std::pair{1, 2}, {1, 3}, {2, 3}}) {
            driver().drag({towerX[from], 12}, {towerX[to], 12}, 0.1);
            driver().frame();
        }
    }
};

TEST_F(WinWithoutCounter, TheNextLevelStillOpens) {
    REQUIRE_ART();
    EXPECT_EQ(levelAfterWinning<GameSence5>(&WinWithoutCounter::playCards), 2) << "memory cards";
    EXPECT_EQ(levelAfterWinning<GameSence6>(&WinWithoutCounter::playRings), 2) << "ring towers";
}
