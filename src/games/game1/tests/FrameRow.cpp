// Fruit counting's row of the frame tests: tapping the number that counts the fruit wins.
#include "games/game1/GameSence1.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void fruit(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence1*>(f);
    for (eng::Sprite* b : g->getAllNumberButtons())
        if (b->getTag() == g->getRightAnswer()) t.tapPlay(b);
}

const FrameRow kRow({"FruitCounting", 1, 9, &GameSence1::createScene, "bgmusic_game1.mp3", 3.0, true, &fruit});

}  // namespace
