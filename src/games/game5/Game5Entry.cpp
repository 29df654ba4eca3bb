// The memory cards' line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game5/GameSence5.h"

extern constinit const CatalogueEntry game5Entry = {
    .icon = "gate5.png",
    .title = "gate_title_5",
    .voices = "game5_",
    .game = "game5",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(5); },
    .open = [](int level) { return GameSence5::createScene(level, true); },
};
