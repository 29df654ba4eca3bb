// The equation answers' line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game4/GameSence4.h"

extern constinit const CatalogueEntry game4Entry = {
    .icon = "gate4.png",
    .title = "gate_title_4",
    .game = "game4",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(4); },
    .open = [](int level) { return GameSence4::createScene(level, true); },
};
