// Walking the tiles of a map: which tiles, in which order, at which corner, and several
// layers walked together cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tilemap/TMXMap.h"

namespace {
// Three columns, two rows; a wall layer and a coin layer.
const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="3" height="2" tilewidth="40" tileheight="40">
 <layer name="walls" width="3" height="2"><data encoding="csv">
7,0,9,
0,8,0
 </data></layer>
 <layer name="coins" width="3" height="2"><data encoding="csv">
0,2,0,
1,0,0
 </data></layer>
</map>)";

// One recorded visit. The defaulted == compares the corner floats exactly, which works because
// every expected corner is a small whole number.
struct Seen {
    std::string layer;
    uint32_t gid;
    int column, row;
    float x, y;
    bool operator==(const Seen&) const = default;
};
}  // namespace

TEST(TileVisit, NonEmptyTilesColumnByColumnTopRowFirstWithTheirLowerLeftCorner) {
    eng::TMXTiledMap map = eng::TMXTiledMap::parse(kMap, "visit.tmx");
    ASSERT_TRUE(map.isValid()) << map.getError();
    EXPECT_EQ(map.width(), 3);
    EXPECT_EQ(map.height(), 2);
    const eng::TMXLayer* walls = map.getLayer("walls");
    std::vector<Seen> seen;
    walls->forEachTile(eng::Size(40, 40), [&](uint32_t gid, int column, int row, const eng::Vec2& corner) {
        seen.push_back({"walls", gid, column, row, corner.x, corner.y});
    });
    // The first CSV line is row 0, the top, while y grows upwards: tile 7 in row 0 has y = (2 - 1
    // - 0) * 40 = 40, tile 8 in row 1 has y = 0. A walk row by row would give 7, 9, 8 instead.
    EXPECT_EQ(seen, (std::vector<Seen>{{"walls", 7, 0, 0, 0, 40}, {"walls", 8, 1, 1, 40, 0}, {"walls", 9, 2, 0, 80, 40}}));
}

TEST(TileVisit, LayersWalkedTogetherMeetAtEachCellInTheOrderGiven) {
    eng::TMXTiledMap map = eng::TMXTiledMap::parse(kMap, "visit.tmx");
    ASSERT_TRUE(map.isValid()) << map.getError();
    eng::TMXLayer* walls = map.getLayer("walls");
    const eng::TMXLayer* coins = map.getLayer("coins");
    std::vector<Seen> seen;
    // Builds a visitor per layer. The returned lambda outlives this call, so it copies the layer
    // pointer, but it refers to the test's own list.
    auto note = [&seen](const char* layer) {
        return [&seen, layer](uint32_t gid, int column, int row, const eng::Vec2& corner) {
            seen.push_back({layer, gid, column, row, corner.x, corner.y});
        };
    };
    auto noteWall = note("walls");
    // The visitor may clear the tile it is given, as the maze does.
    eng::forEachTile(eng::Size(15, 15),
                     {{walls,
                       [&](uint32_t gid, int column, int row, const eng::Vec2& corner) {
                           // gid is passed by value, so the record made after the clearing still
                           // holds the tile's number.
                           walls->removeTileAt(eng::Vec2(float(column), float(row)));
                           noteWall(gid, column, row, corner);
                       }},
                      {coins, note("coins")}});
    // Corners follow the size passed to the walk, 15, not the map's 40: column 2 starts at x = 30.
    // Walking one layer after the other would list all three walls first.
    EXPECT_EQ(seen, (std::vector<Seen>{{"walls", 7, 0, 0, 0, 15},
                                       {"coins", 1, 0, 1, 0, 0},
                                       {"coins", 2, 1, 0, 15, 15},
                                       {"walls", 8, 1, 1, 15, 0},
                                       {"walls", 9, 2, 0, 30, 15}}));
    // Covers all six cells: the three cleared by the visitor and the three that were empty from
    // the start.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 2; ++row) EXPECT_EQ(walls->gidAt(column, row), 0u);
}
