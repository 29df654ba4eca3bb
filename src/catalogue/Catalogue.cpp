/*
 * Turns a position in the game list into a scene. Each table row pairs a reader for the stored
 * place with a builder that takes the number read, and open() checks the index, runs the reader
 * and hands its result to the builder. Both are plain function pointers, so the readers are
 * ordinary functions or template instances and the builders are lambdas without captures.
 */
#include "catalogue/Catalogue.h"

#include <iterator>

#include "app/LevelProgress.h"
#include "app/Routes.h"

namespace {

template <int N>
int levelOf() {
    // Binding N at compile time gives a function without parameters, the only shape the row's
    // `stored` pointer accepts.
    return LevelProgress::level(N);
}

// The page of a locked list that holds the next level to play.
template <const char* Game, int Levels, int PerPage>
int pageOfNextLevel() {
    // Both lists that use this fit on one page: 5 levels at 5 a page, and 9 at 9.
    return LevelProgress::pageOfNextLevel(LevelProgress::finished(Game, Levels), PerPage, Levels);
}
// Named arrays are needed because a string literal can't be a template argument.
constexpr char kGame302[] = "game302";
constexpr char kGame663[] = "game663";

// The two page keys must match `pageKey` in the configs of the game580 and game552 lists;
// otherwise the place kept there is not the one read here. The second argument is the value for a
// key not stored yet.
int page580() { return LevelProgress::stored("pageNo_game580", 1); }
int page552() { return LevelProgress::stored("pageNo_game552", 1); }
int item525() { return LevelProgress::stored("itemId_game525", 1); }
int item410() { return LevelProgress::stored("itemId_game410", 1); }

const CatalogueEntry kTable[] = {
    {.icon = "gate1.png", .stored = levelOf<1>, .open = [](int level) { return Routes::game1(level, true); }},
    {.icon = "gate2.png", .stored = levelOf<2>, .open = [](int level) { return Routes::game2(level, true); }},
    {.icon = "gate3.png", .stored = levelOf<3>, .open = [](int level) { return Routes::game3(level); }},
    {.icon = "gate4.png", .stored = levelOf<4>, .open = [](int level) { return Routes::game4(level, true); }},
    {.icon = "gate5.png", .stored = levelOf<5>, .open = [](int level) { return Routes::game5(level, true); }},
    {.icon = "gate6.png", .stored = levelOf<6>, .open = [](int level) { return Routes::game6(level, true); }},
    {.icon = "gate7.png", .stored = levelOf<7>, .open = [](int level) { return Routes::game7(level, true); }},
    {.icon = "gate8.png", .stored = levelOf<8>, .open = [](int level) { return Routes::game8(level, true); }},
    // The number keyboard has no levels: it always opens at its first.
    {.icon = "gate9.png", .open = [](int) { return Routes::game9(1, true); }},
    {.icon = "gate10.png", .open = [](int) { return Routes::writingHub(); }},
    {.icon = "gate11.png",
     .stored = pageOfNextLevel<kGame302, 5, 5>,
     .open = [](int page) { return Routes::game302Levels(page, true); }},
    {.icon = "gate12.png", .stored = page580, .open = [](int page) { return Routes::game580Levels(page, true); }},
    // The vocabulary always opens without auto-play.
    {.icon = "gate13.png", .stored = item525, .open = [](int item) { return Routes::vocabulary(item, false); }},
    {.icon = "gate14.png", .stored = page552, .open = [](int page) { return Routes::game552Levels(page, true); }},
    {.icon = "gate15.png", .stored = item410, .open = [](int item) { return Routes::game410Levels(item); }},
    {.icon = "gate16.png",
     .stored = pageOfNextLevel<kGame663, 9, 9>,
     .open = [](int page) { return Routes::game663Levels(page, true); }},
};
// The array takes its size from its rows, while open() checks against kEntries. Keeping the two
// equal means that an index which passes the check, 0 to 15, has a row.
static_assert(std::size(kTable) == Catalogue::kEntries, "one row per entry of the game list");

}  // namespace

namespace Catalogue {

std::span<const CatalogueEntry> entries() { return kTable; }

eng::Scene* open(int index) {
    if (index < 0 || index >= kEntries) return nullptr;
    const CatalogueEntry& entry = kTable[index];
    if (!entry.open) return nullptr;
    // The place is read at the moment of choosing, so progress made since the list was shown
    // counts. The rows for gate9 and gate10 have no reader and get 0, which their builders ignore.
    return entry.open(entry.stored ? entry.stored() : 0);
}

}  // namespace Catalogue
