// The coin maze's row of the frame tests: walking to every coin of the map with the
// arrows held, the nearest coin by path first, wins.
#include "games/game7/GameSence7.h"
#include "games/game7/tests/CoinMazePlay.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void coins(FrameFixture& t, MiniGameFrame* f) {
    coin_maze::Finger finger{t.driver(), static_cast<GameSence7*>(f)};
    finger.collectAll(f->getLevel());
}

// The last coin, a second for its number to float up, then the cheer's two seconds.
const FrameRow kRow({"CoinMaze", 7, 3, &GameSence7::createScene, "bgmusic_game3.mp3", 3.0, true, &coins});

}  // namespace
