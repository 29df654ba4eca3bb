// The ring towers' row of the frame tests: dragging every ring onto the right-hand
// tower by the rules wins. The player counts the rings on all three towers, so on a
// won level it makes the same drags again, from the emptied left tower.
#include "games/game6/GameSence6.h"
#include "games/game6/tests/RingTowersPlay.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void rings(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence6*>(f);
    int count = 0;
    for (int tower = 1; tower <= 3; ++tower) count += int(g->getTowerStack(tower).size());
    ring_towers::solve(t.driver(), count, 1, 3, 2);
}

const FrameRow kRow({"RingTowers", 6, 6, &GameSence6::createScene, "bgmusic_game2.mp3", 2.0, false, &rings});

}  // namespace
