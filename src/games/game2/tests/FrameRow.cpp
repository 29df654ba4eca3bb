// The vegetable basket's row of the frame tests: once the buyer has spoken, tapping as
// many vegetables of the wanted kind as asked for wins.
#include <vector>

#include "games/game2/GameSence2.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void vegetables(FrameFixture& t, MiniGameFrame* f) {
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

const FrameRow kRow({"VegetableBasket", 2, 6, &GameSence2::createScene, "bgmusic_game2.mp3", 3.5, true, &vegetables});

}  // namespace
