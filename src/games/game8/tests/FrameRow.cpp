// The hamster holes' row of the frame tests: hitting each hamster as it comes up until
// the score reaches the level's target wins (20, 40 and 80 hamsters, one every 1.5 s).
#include "games/game8/GameSence8.h"
#include "games/game8/tests/HamsterHolesPlay.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void hamsters(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence8*>(f);
    while (!g->isFinished())
        if (!hamster_holes::hitNext(t.driver(), g, [&t](eng::Sprite* h) { t.tapPlay(h); })) return;
}

// The last hit, a second for its number to float up, then the cheer's two seconds.
const FrameRow kRow({"HamsterHoles", 8, 3, &GameSence8::createScene, "bgmusic_game5.mp3", 3.0, false, &hamsters});

}  // namespace
