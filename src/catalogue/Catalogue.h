// The game list's table: one line per entry, in list order. A line names the entry's
// picture, title and voices, the name its progress is kept under, how the place where
// the child left it is read (a level, page or item of the key-value store) and how it
// opens there. The list, its size (`LoadingSence::objNum`), choosing an entry, the
// credit for a won level and the parent's page all follow this table. Each line lives in
// its game's folder (`extern constinit const CatalogueEntry game5Entry = {...};` in
// games/game5/Game5Entry.cpp); the order is catalogue/GameList.inc, one GAME(folder)
// each, so a new entry is its game's line and one line there.
#pragma once
#include <span>
#include <string>

namespace eng {
class Scene;
}

struct CatalogueEntry {
    const char* icon = "";  // the list's picture button (an "en/" twin carries its English words)
    const char* title = "";  // text key of the entry's name, in every language's text table
    // The start of the names of the entry's own voice lines ("game302_"), each spoken in
    // every language; null when the game speaks only the shared praise and numbers.
    const char* voices = nullptr;
    // The name the game keeps its progress and reports its wins under: "game5" for the
    // level key "game5_need_visit_gateid", "game302" for "finishGateId_game302".
    const char* game = "";
    // The parent's page shows levels won (else only the last day played).
    bool hasLevels = false;
    // Levels of the finished-level counter "finishGateId_<game>" (0: the game keeps none).
    int finishedLevels = 0;
    int (*stored)() = nullptr;  // the stored level, page or item (null: none)
    // Builds the entry's scene at `stored`'s value (0 when the row stores none); null
    // opens nothing, the choice is only remembered.
    eng::Scene* (*open)(int stored) = nullptr;
};

namespace Catalogue {

std::span<const CatalogueEntry> entries();
// The scene of entry `index` (0-based) at its stored place; null when the entry opens
// nothing or the index is outside the table.
eng::Scene* open(int index);
// The 1-based entry whose game is `game` (the name a game reports its wins under); 0
// when no entry holds it.
int entryOf(const std::string& game);

}  // namespace Catalogue
