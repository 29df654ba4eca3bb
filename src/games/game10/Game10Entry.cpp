// The writing practice's line of the game list: it opens at the writing hub, and stores
// nothing to open at.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "games/game10/GameSence10.h"

extern constinit const CatalogueEntry game10Entry = {
    .icon = "gate10.png",
    .title = "gate_title_10",
    .game = "game10",
    .open = [](int) { return GameSence10::createScene(); },
};
