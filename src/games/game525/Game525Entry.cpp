// The picture vocabulary's line of the game list: it opens at the object seen last,
// always without auto-play.
// Its place in the list is its line in catalogue/GameList.inc.
#include "catalogue/Catalogue.h"
#include "common/LevelProgress.h"
#include "games/game525/Game525GateSence.h"

extern constinit const CatalogueEntry game525Entry = {
    .icon = "gate13.png",
    .title = "gate_title_13",
    .voices = "game525_",
    .game = "game525",
    .stored = [] { return LevelProgress::stored("itemId_game525", 1); },
    .open = [](int item) { return Game525GateSence::createScene(item, false); },
};
