// The shadow matching's line of the game list: its pictures open at the page stored
// last.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game552/Game552GateSence.h"

extern constinit const CatalogueEntry game552Entry = {
    .icon = "gate14.png",
    .title = "gate_title_14",
    .voices = "game552_",
    .game = "game552",
    .stored = [] { return LevelProgress::stored("pageNo_game552", 1); },
    .open = [](int page) { return Game552GateSence::createScene(page, true); },
};
