// The bubble chase's row of the frame tests: steering the hero with a held finger onto
// the bubbles in their order wins, the smallest first on level 1, the largest first on
// level 2. The game has no music flag: every build of it, a level change too, starts
// its music again.
#include "games/game3/GameSence3.h"
#include "games/game3/tests/BubbleChasePlay.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void bubbles(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence3*>(f);
    for (int k = 0; k < 9; ++k) {
        const int value = f->getLevel() == 1 ? 1 + k : 9 - k;
        if (!g->getEnemy(value)) continue;  // eaten already: a replay of the won level
        ASSERT_TRUE(bubble_chase::eat(t.driver(), g, value)) << "bubble " << value;
    }
}

eng::Scene* level(int n, bool) { return GameSence3::createScene(n); }

// The last bubble, a second for its number to float up, then the cheer's two seconds.
const FrameRow kRow({"BubbleChase", 3, 2, &level, "bgmusic_game3.mp3", 3.0, true, &bubbles, true});

}  // namespace
