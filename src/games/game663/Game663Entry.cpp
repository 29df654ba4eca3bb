// The number whack-a-mole's line of the game list: its locked level list opens at the
// page holding the next level to play.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game663/Game663GateSence.h"

extern constinit const CatalogueEntry game663Entry = {
    .icon = "gate16.png",
    .title = "gate_title_16",
    .voices = "game663_",
    .game = "game663",
    .hasLevels = true,
    .finishedLevels = 9,
    .stored = [] { return LevelProgress::pageOfNextLevel(LevelProgress::finished("game663", 9), 9, 9); },
    .open = [](int page) { return Game663GateSence::createScene(page, true); },
};
