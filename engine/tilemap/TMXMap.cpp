/*
 * Turns TMX map text into tile layers held in memory, then answers and changes tile lookups on
 * them. TMXTiledMap::load finds the file and hands its text to parse, which checks the map element
 * and runs readLayer on its direct layer children. readLayer picks a decoder by the encoding
 * attribute, and each route ends in one row-by-row list of 32-bit ids whose length must equal
 * width times height. The helpers return false and fill a shared error string, to which readLayer
 * adds the layer's name; parse logs it and returns an empty map that carries it. Lookups and walks
 * go through gidAt, which handles bounds and strips the flag bits.
 */
#include "engine/tilemap/TMXMap.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// The top bits of a GID are flip/rotation flags, not part of the tile's id.
constexpr uint32_t kGidMask = 0x0FFFFFFFu;

// Returns the 6-bit value of a base64 character, or -1 for one outside the alphabet. Padding and
// whitespace also give -1, so the caller must deal with them first.
int decode64(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Appends to `out` without clearing it. Bits left over at the end that do not fill a byte are
// dropped, and the amount of padding is not checked.
bool base64Decode(const std::string& text, std::vector<uint8_t>* out, std::string* error) {
    uint32_t acc = 0;
    int bits = 0;
    bool ended = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const int v = decode64(c);
        // After the first '=' only whitespace or more '=' may follow; a further data character is
        // an error.
        if (v < 0 || ended) {
            *error = "invalid base64 data";
            return false;
        }
        // Old bits may fall off the top of `acc`, since fewer than 8 unread bits are carried over.
        // For "TW" the values 19 and 22 give 1238 with 12 bits held; shifting right by 4 yields
        // 77, 'M', and 4 bits wait for the next character.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(uint8_t(acc >> bits));
        }
    }
    return true;
}

// Inflates exactly `expected` bytes from zlib or gzip data; shorter output is truncation.
bool inflateData(const std::vector<uint8_t>& in, bool gzip, size_t expected, std::vector<uint8_t>* out,
                 std::string* error) {
    z_stream zs{};
    // Window bits of 15 make zlib expect a zlib header; adding 16 makes it expect a gzip header
    // instead.
    if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) {
        *error = "cannot start decompression";
        return false;
    }
    out->assign(expected + 1, 0);  // one spare byte shows data longer than the layer
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out->data();
    zs.avail_out = uInt(out->size());
    const int rc = inflate(&zs, Z_FINISH);
    const size_t produced = out->size() - zs.avail_out;
    inflateEnd(&zs);
    // A full buffer is let through here although the stream has not ended. A 10 x 10 layer expects
    // 400 bytes and gets room for 401; longer data fills all 401, which readLayer then rejects
    // because 401 is not a multiple of 4. Input that runs out early leaves room in the buffer and
    // fails here. A complete but short stream passes, and readLayer's tile count catches it.
    if (rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && zs.avail_out == 0)) {
        *error = std::string(gzip ? "gzip" : "zlib") + " data is " + (rc == Z_BUF_ERROR ? "truncated" : "corrupt");
        return false;
    }
    out->resize(produced);
    return true;
}

// Reads decimal ids separated by commas, with whitespace allowed around them. One trailing comma
// is accepted, but "1,,2" and "1 2" fail. Empty text gives no ids and succeeds.
bool parseCsv(const std::string& text, std::vector<uint32_t>* out, std::string* error) {
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (!*p) break;
        if (*p < '0' || *p > '9') {
            *error = std::string("unexpected character '") + *p + "' in CSV data";
            return false;
        }
        char* end = nullptr;
        const unsigned long long v = std::strtoull(p, &end, 10);
        // strtoull returns its largest value on overflow, so overlong numbers are refused here
        // too.
        if (v > 0xFFFFFFFFull) {
            *error = "tile id out of range in CSV data";
            return false;
        }
        out->push_back(uint32_t(v));
        p = end;
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (*p == ',')
            ++p;
        else if (*p) {
            *error = std::string("unexpected character '") + *p + "' in CSV data";
            return false;
        }
    }
    return true;
}

// A name that occurs twice keeps its last value. A `value` attribute that is present but empty
// still wins over the element's text.
void readProperties(const pugi::xml_node& node, std::map<std::string, std::string>* out) {
    for (pugi::xml_node p : node.child("properties").children("property")) {
        // Multi-line string properties keep their text in the element instead of "value".
        pugi::xml_attribute value = p.attribute("value");
        (*out)[p.attribute("name").value()] = value ? value.value() : p.text().get();
    }
}

bool readLayer(const pugi::xml_node& node, TMXLayer* layer, std::string* error) {
    layer->name_ = node.attribute("name").value();
    layer->width_ = node.attribute("width").as_int(0);
    layer->height_ = node.attribute("height").as_int(0);
    const std::string where = "layer \"" + layer->name_ + "\": ";
    // A missing size reads as 0 and is refused. The cap of 2^26 cells bounds the buffers allocated
    // later: 10000 x 10000 passes the side limits but is refused at 100 million cells.
    if (layer->width_ <= 0 || layer->height_ <= 0 || layer->width_ > 100000 || layer->height_ > 100000 ||
        size_t(layer->width_) * size_t(layer->height_) > (size_t(1) << 26)) {
        *error = where + "bad size " + std::to_string(layer->width_) + " x " + std::to_string(layer->height_);
        return false;
    }
    readProperties(node, &layer->properties);
    pugi::xml_node data = node.child("data");
    if (!data) {
        *error = where + "no <data>";
        return false;
    }
    if (data.child("chunk")) {
        *error = where + "infinite maps (chunks) are not supported";
        return false;
    }
    const size_t count = size_t(layer->width_) * size_t(layer->height_);
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    std::vector<uint32_t>& gids = layer->gids_;
    if (encoding == "csv") {
        if (!compression.empty()) {
            *error = where + "CSV data cannot be compressed";
            return false;
        }
        if (!parseCsv(data.text().get(), &gids, error)) {
            *error = where + *error;
            return false;
        }
    } else if (encoding == "base64") {
        std::vector<uint8_t> bytes;
        if (!base64Decode(data.text().get(), &bytes, error)) {
            *error = where + *error;
            return false;
        }
        if (compression == "zlib" || compression == "gzip") {
            std::vector<uint8_t> raw;
            if (!inflateData(bytes, compression == "gzip", count * 4, &raw, error)) {
                *error = where + *error;
                return false;
            }
            bytes.swap(raw);
        } else if (!compression.empty()) {
            *error = where + "unsupported compression \"" + compression + "\"";
            return false;
        }
        if (bytes.size() % 4 != 0) {
            *error = where + "data is not a whole number of tiles";
            return false;
        }
        // Ids are stored low byte first, and building them by shifts works on any host byte order:
        // 01 02 00 00 becomes 513.
        for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
            gids.push_back(uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                           uint32_t(bytes[i + 3]) << 24);
    } else if (encoding.empty()) {
        // A tile element without a gid counts as 0, an empty cell, so it still holds its place in
        // the row order.
        for (pugi::xml_node tile : data.children("tile")) gids.push_back(uint32_t(tile.attribute("gid").as_ullong(0)));
    } else {
        *error = where + "unsupported encoding \"" + encoding + "\"";
        return false;
    }
    // Rows are found by index arithmetic, so one id too few or too many would shift the tiles
    // after it.
    if (gids.size() != count) {
        *error = where + "has " + std::to_string(gids.size()) + " tiles, expected " + std::to_string(count) + " (" +
                 std::to_string(layer->width_) + " x " + std::to_string(layer->height_) + ")";
        return false;
    }
    return true;
}

}  // namespace

// Ids are stored with their flag bits and masked only on reading, so a caller never sees a flipped
// tile as a different id.
uint32_t TMXLayer::gidAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
    const size_t i = size_t(row) * size_t(width_) + size_t(column);
    return i < gids_.size() ? gids_[i] & kGidMask : 0;
}

void TMXLayer::forEachTile(const Size& tileSize, const TileVisitor& visit) const {
    eng::forEachTile(tileSize, {{this, visit}});
}

// The grid walked is the largest width and height among the layers; smaller layers read as 0
// outside their own area and are skipped there. Null layers are allowed.
void forEachTile(const Size& tileSize,
                 std::initializer_list<std::pair<const TMXLayer*, TMXLayer::TileVisitor>> layers) {
    int columns = 0, rows = 0;
    for (const auto& [layer, visit] : layers)
        if (layer) columns = std::max(columns, layer->width()), rows = std::max(rows, layer->height());
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            for (const auto& [layer, visit] : layers) {
                if (!layer) continue;
                // The id is read just before its visit, so a visitor's change to a cell not yet
                // reached is seen later in the same walk. The corner uses the layer's own height:
                // with 10 rows of height 32, row 0 lies at y = 288 and row 9 at 0.
                if (const uint32_t gid = layer->gidAt(column, row))
                    visit(gid, column, row,
                          Vec2(tileSize.width * float(column), tileSize.height * float(layer->height() - 1 - row)));
            }
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate) const {
    return gidAt(int(tileCoordinate.x), int(tileCoordinate.y));
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }

// Writes outside the layer are ignored. The id is stored as given, flag bits included.
void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    const int column = int(tileCoordinate.x), row = int(tileCoordinate.y);
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return;
    const size_t i = size_t(row) * size_t(width_) + size_t(column);
    if (i < gids_.size()) gids_[i] = gid;
}

TMXTiledMap TMXTiledMap::load(const std::string& file) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty()) {
        TMXTiledMap map;
        map.error_ = "file not found";
        std::fprintf(stderr, "tile map %s: %s\n", file.c_str(), map.error_.c_str());
        return map;
    }
    return parse(fu->getStringFromFile(path), file);
}

// A map without an orientation attribute is accepted as orthogonal.
TMXTiledMap TMXTiledMap::parse(const std::string& xml, const std::string& nameForErrors) {
    TMXTiledMap map;
    std::string error;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = doc.child("map");
    if (!parsed) {
        error = std::string("not well-formed XML (") + parsed.description() + " at byte " + std::to_string(parsed.offset) + ")";
    } else if (!root) {
        error = "no <map> element";
    } else if (std::string orientation = root.attribute("orientation").value();
               !orientation.empty() && orientation != "orthogonal") {
        error = "orientation \"" + orientation + "\" is not supported (orthogonal only)";
    } else {
        map.width_ = root.attribute("width").as_int(0);
        map.height_ = root.attribute("height").as_int(0);
        map.tileW_ = root.attribute("tilewidth").as_int(0);
        map.tileH_ = root.attribute("tileheight").as_int(0);
        if (map.width_ <= 0 || map.height_ <= 0 || map.tileW_ <= 0 || map.tileH_ <= 0) {
            error = "bad map or tile size";
        } else {
            readProperties(root, &map.properties);
            for (pugi::xml_node node : root.children("layer")) {
                TMXLayer layer;
                // One bad layer ends the loop and fails the whole map, since `error` is then set.
                if (!readLayer(node, &layer, &error)) break;
                map.layers_.push_back(std::move(layer));
            }
        }
    }
    if (!error.empty()) {
        // Returning a fresh map drops the sizes, properties and layers read before the failure.
        TMXTiledMap empty;
        empty.error_ = error;
        std::fprintf(stderr, "tile map %s: %s\n", nameForErrors.c_str(), error.c_str());
        return empty;
    }
    map.valid_ = true;
    return map;
}

// With duplicate names the first layer in file order is returned, and null when none matches. The
// pointer refers into `layers_`, so it lasts only as long as this map and its unchanged layer
// list.
TMXLayer* TMXTiledMap::getLayer(const std::string& name) {
    for (TMXLayer& l : layers_)
        if (l.name_ == name) return &l;
    return nullptr;
}

const TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (const TMXLayer& l : layers_)
        if (l.name_ == name) return &l;
    return nullptr;
}

}  // namespace eng
