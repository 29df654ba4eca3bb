// The coin maze's line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game7/GameSence7.h"

extern constinit const CatalogueEntry game7Entry = {
    .icon = "gate7.png",
    .title = "gate_title_7",
    .voices = "game7_",
    .game = "game7",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(7); },
    .open = [](int level) { return GameSence7::createScene(level, true); },
};
