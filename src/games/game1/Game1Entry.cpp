// The fruit counting's line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game1/GameSence1.h"

extern constinit const CatalogueEntry game1Entry = {
    .icon = "gate1.png",
    .title = "gate_title_1",
    .voices = "game1_",
    .game = "game1",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(1); },
    .open = [](int level) { return GameSence1::createScene(level, true); },
};
