// The hamster holes' line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game8/GameSence8.h"

extern constinit const CatalogueEntry game8Entry = {
    .icon = "gate8.png",
    .title = "gate_title_8",
    .game = "game8",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(8); },
    .open = [](int level) { return GameSence8::createScene(level, true); },
};
