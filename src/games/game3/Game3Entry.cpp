// The number bubble chase's line of the game list: it opens at the level the child left.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game3/GameSence3.h"

extern constinit const CatalogueEntry game3Entry = {
    .icon = "gate3.png",
    .title = "gate_title_3",
    .voices = "game3_",
    .game = "game3",
    .hasLevels = true,
    .stored = [] { return LevelProgress::level(3); },
    .open = [](int level) { return GameSence3::createScene(level); },
};
