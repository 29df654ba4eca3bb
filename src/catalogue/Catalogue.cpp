#include "catalogue/Catalogue.h"

#include <iterator>

#include "app/LevelProgress.h"
#include "app/Routes.h"

namespace {

template <int N>
int levelOf() {
    return LevelProgress::level(N);
}

// The page of a locked list that holds the next level to play.
template <const char* Game, int Levels, int PerPage>
int pageOfNextLevel() {
    return LevelProgress::pageOfNextLevel(LevelProgress::finished(Game, Levels), PerPage, Levels);
}
constexpr char kGame302[] = "game302";
constexpr char kGame663[] = "game663";

int page580() { return LevelProgress::stored("pageNo_game580", 1); }
int page552() { return LevelProgress::stored("pageNo_game552", 1); }
int item525() { return LevelProgress::stored("itemId_game525", 1); }
int item410() { return LevelProgress::stored("itemId_game410", 1); }

const CatalogueEntry kTable[] = {
    {.icon = "gate1.png", .title = "gate_title_1", .voices = "game1_", .game = "game1", .hasLevels = true,
     .stored = levelOf<1>, .open = [](int level) { return Routes::game1(level, true); }},
    {.icon = "gate2.png", .title = "gate_title_2", .voices = "game2_", .game = "game2", .hasLevels = true,
     .stored = levelOf<2>, .open = [](int level) { return Routes::game2(level, true); }},
    {.icon = "gate3.png", .title = "gate_title_3", .voices = "game3_", .game = "game3", .hasLevels = true,
     .stored = levelOf<3>, .open = [](int level) { return Routes::game3(level); }},
    {.icon = "gate4.png", .title = "gate_title_4", .game = "game4", .hasLevels = true,
     .stored = levelOf<4>, .open = [](int level) { return Routes::game4(level, true); }},
    {.icon = "gate5.png", .title = "gate_title_5", .voices = "game5_", .game = "game5", .hasLevels = true,
     .stored = levelOf<5>, .open = [](int level) { return Routes::game5(level, true); }},
    {.icon = "gate6.png", .title = "gate_title_6", .game = "game6", .hasLevels = true,
     .stored = levelOf<6>, .open = [](int level) { return Routes::game6(level, true); }},
    {.icon = "gate7.png", .title = "gate_title_7", .voices = "game7_", .game = "game7", .hasLevels = true,
     .stored = levelOf<7>, .open = [](int level) { return Routes::game7(level, true); }},
    {.icon = "gate8.png", .title = "gate_title_8", .game = "game8", .hasLevels = true,
     .stored = levelOf<8>, .open = [](int level) { return Routes::game8(level, true); }},
    // The number keyboard has no levels: it always opens at its first.
    {.icon = "gate9.png", .title = "gate_title_9", .game = "game9",
     .open = [](int) { return Routes::game9(1, true); }},
    {.icon = "gate10.png", .title = "gate_title_10", .game = "game10", .open = [](int) { return Routes::writingHub(); }},
    {.icon = "gate11.png", .title = "gate_title_11", .voices = "game302_", .game = "game302", .hasLevels = true,
     .finishedLevels = 5, .stored = pageOfNextLevel<kGame302, 5, 5>,
     .open = [](int page) { return Routes::game302Levels(page, true); }},
    {.icon = "gate12.png", .title = "gate_title_12", .voices = "game580_", .game = "game580",
     .stored = page580, .open = [](int page) { return Routes::game580Levels(page, true); }},
    // The vocabulary always opens without auto-play.
    {.icon = "gate13.png", .title = "gate_title_13", .voices = "game525_", .game = "game525",
     .stored = item525, .open = [](int item) { return Routes::vocabulary(item, false); }},
    {.icon = "gate14.png", .title = "gate_title_14", .voices = "game552_", .game = "game552",
     .stored = page552, .open = [](int page) { return Routes::game552Levels(page, true); }},
    {.icon = "gate15.png", .title = "gate_title_15", .voices = "game410_", .game = "game410", .hasLevels = true,
     .stored = item410, .open = [](int item) { return Routes::game410Levels(item); }},
    {.icon = "gate16.png", .title = "gate_title_16", .voices = "game663_", .game = "game663", .hasLevels = true,
     .finishedLevels = 9, .stored = pageOfNextLevel<kGame663, 9, 9>,
     .open = [](int page) { return Routes::game663Levels(page, true); }},
};

}  // namespace

namespace Catalogue {

std::span<const CatalogueEntry> entries() { return kTable; }

eng::Scene* open(int index) {
    if (index < 0 || size_t(index) >= std::size(kTable)) return nullptr;
    const CatalogueEntry& entry = kTable[index];
    if (!entry.open) return nullptr;
    return entry.open(entry.stored ? entry.stored() : 0);
}

int entryOf(const std::string& game) {
    for (size_t i = 0; i < std::size(kTable); ++i)
        if (game == kTable[i].game) return int(i) + 1;
    return 0;
}

}  // namespace Catalogue
