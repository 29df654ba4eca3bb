// The vegetable basket's line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game2/GameSence2.h"

extern constinit const CatalogueEntry game2Entry = {
    .icon = "gate2.png",
    .title = "gate_title_2",
    .voices = "game2_",
    .game = "game2",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(2); },
    .open = [](int level) { return GameSence2::createScene(level, true); },
};
