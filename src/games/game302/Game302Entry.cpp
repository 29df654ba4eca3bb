// The balloon archery's line of the game list: its locked level list opens at the page
// holding the next level to play.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game302/Game302GateSence.h"

extern constinit const CatalogueEntry game302Entry = {
    .icon = "gate11.png",
    .title = "gate_title_11",
    .voices = "game302_",
    .game = "game302",
    .hasLevels = true,
    .finishedLevels = 5,
    .stored = [] { return LevelProgress::pageOfNextLevel(LevelProgress::finished("game302", 5), 5, 5); },
    .open = [](int page) { return Game302GateSence::createScene(page, true); },
};
