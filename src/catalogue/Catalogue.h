// The game list's table: one row per entry, in list order. A row names the entry's
// icon, how the place where the child left it is read (a level, page or item of the
// key-value store) and how it opens there. The list, its size (`LoadingSence::objNum`)
// and the choosing of an entry all follow this table; a new entry is a row here.
#pragma once
#include <span>

namespace eng {
class Scene;
}

struct CatalogueEntry {
    const char* icon = "";      // the list's picture button
    int (*stored)() = nullptr;  // the stored level, page or item (null: none)
    // Builds the entry's scene at `stored`'s value (0 when the row stores none); null
    // opens nothing, the choice is only remembered.
    eng::Scene* (*open)(int stored) = nullptr;
};

namespace Catalogue {

inline constexpr int kEntries = 16;

std::span<const CatalogueEntry> entries();
// The scene of entry `index` (0-based) at its stored place; null when the entry opens
// nothing or the index is outside the table.
eng::Scene* open(int index);

}  // namespace Catalogue
