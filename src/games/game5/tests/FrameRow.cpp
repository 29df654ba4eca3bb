// The memory cards' row of the frame tests: turning the pairs one value after the other
// wins.
#include <vector>

#include "games/game5/GameSence5.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void cards(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence5*>(f);
    const std::vector<eng::Sprite*> cards = g->getCards();
    for (int value = 1; value <= g->getCardCount() / 2; ++value) {
        for (eng::Sprite* c : cards)
            if (c->getTag() == value) t.tapPlay(c);
        // Turn (0.3 s), look (1.2 s), then the pair is gone.
        t.driver().runUntil([g] { return g->getOpenCount() == 0; }, 3.0);
    }
}

const FrameRow kRow({"MemoryCards", 5, 3, &GameSence5::createScene, "bgmusic_game5.mp3", 2.0, false, &cards});

}  // namespace
