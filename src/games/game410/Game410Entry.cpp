// The platformer's line of the game list: its level list opens centred on the level
// stored last.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game410/Game410GateSence.h"

extern constinit const CatalogueEntry game410Entry = {
    .icon = "gate15.png",
    .title = "gate_title_15",
    .voices = "game410_",
    .game = "game410",
    .hasLevels = true,
    .stored = [] { return LevelProgress::stored("itemId_game410", 1); },
    .open = [](int item) { return Game410GateSence::createScene(item); },
};
