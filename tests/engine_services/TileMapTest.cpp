// Tile maps read as data, from small maps written here in every layer encoding, and
// broken ones that must give an empty map with a clear error.
#include <zlib.h>

#include "ServicesFixture.h"
#include "engine/tilemap/TMXMap.h"

using namespace eng;

namespace {

// 4 columns x 3 rows; row 0 is the top row as stored in the file.
const std::vector<uint32_t> kRoads = {10, 10, 10, 10,  //
                                      10, 0, 0, 11,    //
                                      10, 10, 10, 10};
// The flag is the top bit, so this cell is written as 2147483655 in CSV and must still read back
// as tile 7.
const std::vector<uint32_t> kEats = {0, 0, 7 | 0x80000000u, 0,  // horizontally flipped coin 7
                                     0, 3, 0, 0,                //
                                     0, 0, 0, 0};

// Joins three bytes into 24 bits and cuts them into four 6-bit indexes. Bytes 10, 0, 0 give
// 0x0A0000, hence indexes 2, 32, 0, 0 and the text "CgAA".
std::string base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = in[i] << 16 | in[i + 1] << 8 | in[i + 2];
        out += {t[v >> 18], t[(v >> 12) & 63], t[(v >> 6) & 63], t[v & 63]};
    }
    // One or two bytes can be left over; they become two or three characters, and '=' fills the
    // group up to four. Twelve plain gids are 48 bytes and need no padding, but compressed data
    // may.
    if (i + 1 == in.size()) out += {t[in[i] >> 2], t[(in[i] & 3) << 4], '=', '='};
    if (i + 2 == in.size()) out += {t[in[i] >> 2], t[((in[i] & 3) << 4) | (in[i + 1] >> 4)], t[(in[i + 1] & 15) << 2], '='};
    return out;
}

// Low byte first, whatever the machine's own order: 0x80000007 becomes 07 00 00 80.
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
    std::vector<uint8_t> out;
    for (uint32_t g : gids) out.insert(out.end(), {uint8_t(g), uint8_t(g >> 8), uint8_t(g >> 16), uint8_t(g >> 24)});
    return out;
}

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    // Window bits of 15 give a zlib wrapper, and adding 16 (31) gives a gzip one. The zeroed
    // stream selects zlib's default allocators.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    // The buffer is at least as large as deflateBound asks for, so one call with Z_FINISH writes
    // the whole stream. What is left in avail_out is then cut off.
    deflate(&zs, Z_FINISH);
    out.resize(out.size() - zs.avail_out);
    deflateEnd(&zs);
    return out;
}

std::string dataElement(const std::vector<uint32_t>& gids, const std::string& encoding) {
    if (encoding == "csv") {
        std::string s = "\n";
        // Breaks the line after every fourth value to follow the map's rows, and leaves no comma
        // after the last value.
        for (size_t i = 0; i < gids.size(); ++i) s += std::to_string(gids[i]) + (i + 1 < gids.size() ? (i % 4 == 3 ? ",\n" : ",") : "\n");
        return "<data encoding=\"csv\">" + s + "</data>";
    }
    if (encoding == "xml") {
        std::string s;
        for (uint32_t g : gids) s += "<tile gid=\"" + std::to_string(g) + "\"/>";
        return "<data>" + s + "</data>";
    }
    std::vector<uint8_t> bytes = littleEndian(gids);
    // The line break and spaces around the text are deliberate: a reader has to skip them before
    // decoding.
    if (encoding == "base64") return "<data encoding=\"base64\">\n   " + base64(bytes) + "\n  </data>";
    const bool gzip = encoding == "gzip";
    // The encoding name becomes the compression label, and everything except "gzip" is packed with
    // the zlib wrapper.
    return "<data encoding=\"base64\" compression=\"" + encoding + "\">" + base64(deflateBytes(bytes, gzip)) + "</data>";
}

// Only the first and third layers vary. The layer between them is twelve zeros in CSV, so a map
// can mix encodings and the reader must treat each layer by its own attributes.
std::string mapXml(const std::string& roadsData, const std::string& eatsData, const std::string& mapAttrs = "") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="15" tileheight="15")" +
           mapAttrs + R"(>
 <properties><property name="level" type="int" value="1"/></properties>
 <tileset firstgid="1" name="maze" tilewidth="15" tileheight="15" tilecount="16" columns="4"><image source="t.png" width="60" height="60"/></tileset>
 <layer id="1" name="roads" width="4" height="3"><properties><property name="solid" value="yes"/></properties>)" +
           roadsData + R"(</layer>
 <layer id="2" name="heros" width="4" height="3">)" +
           dataElement(std::vector<uint32_t>(12, 0), "csv") + R"(</layer>
 <layer id="3" name="eats" width="4" height="3">)" +
           eatsData + R"(</layer>
</map>
)";
}

class TileMapTest : public ServicesTest {};

TEST_F(TileMapTest, EveryEncodingReadsTheSameTiles) {
    for (const std::string encoding : {"csv", "base64", "zlib", "gzip", "xml"}) {
        SCOPED_TRACE(encoding);
        writeFile("game7_gate1.tmx", mapXml(dataElement(kRoads, encoding), dataElement(kEats, encoding)));
        TMXTiledMap map = TMXTiledMap::load("game7_gate1.tmx");
        ASSERT_TRUE(map.isValid()) << map.getError();
        EXPECT_EQ(map.getMapSize().width, 4);
        EXPECT_EQ(map.getMapSize().height, 3);
        EXPECT_EQ(map.getTileSize().width, 15);
        EXPECT_EQ(map.properties.at("level"), "1");
        ASSERT_EQ(map.getLayers().size(), 3u);

        TMXLayer* roads = map.getLayer("roads");
        TMXLayer* eats = map.getLayer("eats");
        ASSERT_TRUE(roads && eats && map.getLayer("heros"));
        EXPECT_EQ(map.getLayer("walls"), nullptr);
        EXPECT_EQ(roads->properties.at("solid"), "yes");
        EXPECT_EQ(roads->getLayerSize().width, 4);
        // Tiles are stored row by row from the top: column 3 of row 1 is index 1 * 4 + 3 = 7,
        // which holds 11.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) ASSERT_EQ(roads->gidAt(col, row), kRoads[size_t(row * 4 + col)]);
        EXPECT_EQ(roads->getTileGIDAt(Vec2(3, 1)), 11u);
        EXPECT_EQ(eats->getTileGIDAt(Vec2(2, 0)), 7u) << "top row, flip flag masked";
        EXPECT_EQ(eats->getTileGIDAt(Vec2(1, 1)), 3u);
        // Column 4 is one past the last. Positions outside the layer read as 0, the same as an
        // empty cell.
        EXPECT_EQ(eats->getTileGIDAt(Vec2(4, 0)), 0u) << "outside the layer";
        EXPECT_EQ(eats->getTileGIDAt(Vec2(0, -1)), 0u);
        eats->removeTileAt(Vec2(2, 0));
        EXPECT_EQ(eats->getTileGIDAt(Vec2(2, 0)), 0u);
        EXPECT_EQ(eats->getTileGIDAt(Vec2(1, 1)), 3u) << "only that tile";
    }
}

TEST_F(TileMapTest, BrokenMapsGiveAnEmptyMapAndAClearError) {
    const std::string good = dataElement(kEats, "csv");
    std::string zlibData = dataElement(kRoads, "zlib");
    // Drops the last 8 base64 characters, which carry at most 6 bytes. The rest is still a
    // multiple of four characters, so it decodes, and the fault appears only when zlib reaches the
    // early end.
    std::string zlibCut = zlibData.substr(0, zlibData.find("</data>") - 8) + "</data>";
    const std::string full = mapXml(dataElement(kRoads, "csv"), good);
    // Each row breaks one thing, and expect is the word that shows the right check caught it. The
    // base64 text cut to 20 characters decodes to 15 bytes, neither whole gids nor the 48 bytes
    // needed, so there the error must name the layer. The isometric row can use a position found
    // in full because it is built from the same arguments.
    struct Case {
        const char* what;
        std::string xml;
        const char* expect;  // part of the error
    } cases[] = {
        {"file cut in the middle", full.substr(0, full.size() / 2), "XML"},
        {"too few CSV tiles", mapXml("<data encoding=\"csv\">10,10,10</data>", good), "expected 12"},
        {"too many CSV tiles", mapXml(dataElement(std::vector<uint32_t>(13, 1), "csv"), good), "expected 12"},
        {"letters in CSV", mapXml("<data encoding=\"csv\">1,x,3</data>", good), "CSV"},
        {"base64 junk", mapXml("<data encoding=\"base64\">!!!!</data>", good), "base64"},
        {"base64 cut short", mapXml("<data encoding=\"base64\">" + base64(littleEndian(kRoads)).substr(0, 20) + "</data>", good),
         "roads"},
        {"zlib stream cut short", mapXml(zlibCut, good), "zlib"},
        {"gzip label on zlib data", mapXml("<data encoding=\"base64\" compression=\"gzip\">" +
                                               base64(deflateBytes(littleEndian(kRoads), false)) + "</data>", good),
         "gzip"},
        {"unknown compression", mapXml("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>", good), "zstd"},
        {"layer without data", mapXml("", good), "no <data>"},
        {"isometric", mapXml(dataElement(kRoads, "csv"), good).replace(full.find("orthogonal"), 10, "isometric"),
         "orthogonal"},
        {"no map element", "<tileset/>", "<map>"},
        {"empty file", "", "XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        // parse takes the text directly; the file name is passed along so that the logged message
        // can name it.
        TMXTiledMap map = TMXTiledMap::parse(c.xml, "broken.tmx");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(map.isValid());
        EXPECT_NE(map.getError().find(c.expect), std::string::npos) << map.getError();
        EXPECT_NE(err.find("broken.tmx"), std::string::npos) << err;
        // No half-read map may remain: layers, lookup by name and size must all look as if nothing
        // had been read.
        EXPECT_TRUE(map.getLayers().empty());
        EXPECT_EQ(map.getLayer("roads"), nullptr);
        EXPECT_EQ(map.getMapSize().width, 0);
    }
    testing::internal::CaptureStderr();
    // A file that cannot be found ends the same way as a broken one, with an invalid map and its
    // name in the log.
    EXPECT_FALSE(TMXTiledMap::load("absent.tmx").isValid());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.tmx"), std::string::npos);
}

}  // namespace
