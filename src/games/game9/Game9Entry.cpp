// The number keyboard's line of the game list. It has no levels: it always opens at its first.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "games/game9/GameSence9.h"

extern constinit const CatalogueEntry game9Entry = {
    .icon = "gate9.png",
    .title = "gate_title_9",
    .game = "game9",
    .open = [](int) { return GameSence9::createScene(1, true); },
};
