#include "catalogue/Catalogue.h"

// Each line is defined in its game's folder; the list names them, so every one of them
// is linked in.
#define GAME(folder) extern const CatalogueEntry folder##Entry;
#include "catalogue/GameList.inc"
#undef GAME

namespace {

// The lines in list order. Each is constant-initialised in its own file, so it holds its
// values before any code runs, and this copy, made on first use, may be asked for by a
// static initialiser of another file (`LoadingSence::objNum`).
std::span<const CatalogueEntry> table() {
    static const CatalogueEntry lines[] = {
#define GAME(folder) folder##Entry,
#include "catalogue/GameList.inc"
#undef GAME
    };
    return lines;
}

}  // namespace

namespace Catalogue {

std::span<const CatalogueEntry> entries() { return table(); }

eng::Scene* open(int index) {
    const auto lines = table();
    if (index < 0 || size_t(index) >= lines.size()) return nullptr;
    const CatalogueEntry& entry = lines[size_t(index)];
    if (!entry.open) return nullptr;
    return entry.open(entry.stored ? entry.stored() : 0);
}

int entryOf(const std::string& game) {
    const auto lines = table();
    for (size_t i = 0; i < lines.size(); ++i)
        if (game == lines[i].game) return int(i) + 1;
    return 0;
}

}  // namespace Catalogue
