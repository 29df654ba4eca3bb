// The ring towers' line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game6/GameSence6.h"

extern constinit const CatalogueEntry game6Entry = {
    .icon = "gate6.png",
    .title = "gate_title_6",
    .game = "game6",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(6); },
    .open = [](int level) { return GameSence6::createScene(level, true); },
};
