// The line of the 580 family of number games in the game list: its selection opens at
// the page stored last.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game580/Game580GateSence.h"

extern constinit const CatalogueEntry game580Entry = {
    .icon = "gate12.png",
    .title = "gate_title_12",
    .voices = "game580_",
    .game = "game580",
    .stored = [] { return LevelProgress::stored("pageNo_game580", 1); },
    .open = [](int page) { return Game580GateSence::createScene(page, true); },
};
