// Orthogonal TMX tile maps read as data: tile layers (CSV, base64, base64 + zlib/gzip),
// layer by name, size in tiles, the GID at a column/row (row 0 at the top), remove tile.
// A malformed or truncated map logs a clear error and yields an empty map.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Types.h"

namespace eng {

class TMXLayer {
public:
    const std::string& getLayerName() const { return name_; }
    Size getLayerSize() const { return Size(float(width_), float(height_)); }
    int width() const { return width_; }
    int height() const { return height_; }
    // GID at tile coordinate (column, row), row 0 at the top; 0 outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    uint32_t gidAt(int column, int row) const;
    void removeTileAt(const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    // Calls `visit` for every tile that is not empty, column by column from the left and
    // in each column from the top row, the order the games build their worlds in.
    // `corner` is the tile's lower-left corner with tiles of `tileSize` and y up:
    // (column x width, (rows - 1 - row) x height). The visitor may change or remove the
    // tile it is given.
    using TileVisitor = std::function<void(uint32_t gid, int column, int row, const Vec2& corner)>;
    void forEachTile(const Size& tileSize, const TileVisitor& visit) const;
    std::map<std::string, std::string> properties;

    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> gids_;
};

// Several layers walked together, cell by cell in the order of `forEachTile`; at each
// cell the layers' visitors are called in the order given, for their non-empty tiles.
// A game whose layers hold walls, a hero and coins builds them in the map's own order.
void forEachTile(const Size& tileSize,
                 std::initializer_list<std::pair<const TMXLayer*, TMXLayer::TileVisitor>> layers);

class TMXTiledMap {
public:
    // Reads a pack file or a path; check isValid() / getError().
    static TMXTiledMap load(const std::string& file);
    static TMXTiledMap parse(const std::string& xml, const std::string& nameForErrors);
    bool isValid() const { return valid_; }
    const std::string& getError() const { return error_; }
    Size getMapSize() const { return Size(float(width_), float(height_)); }
    int width() const { return width_; }    // in tiles
    int height() const { return height_; }  // in tiles
    Size getTileSize() const { return Size(float(tileW_), float(tileH_)); }
    TMXLayer* getLayer(const std::string& name);
    const TMXLayer* getLayer(const std::string& name) const;
    const std::vector<TMXLayer>& getLayers() const { return layers_; }
    std::map<std::string, std::string> properties;

    bool valid_ = false;
    std::string error_;
    int width_ = 0, height_ = 0, tileW_ = 0, tileH_ = 0;
    std::vector<TMXLayer> layers_;
};

}  // namespace eng
