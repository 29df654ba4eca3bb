// The tile-map reader on any bytes: a valid map answers for every cell of every layer,
// an invalid one carries an error; nothing crashes or reads outside a layer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/tilemap/TMXMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::TMXTiledMap map = eng::TMXTiledMap::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tmx");
    if (!map.isValid()) {
        if (map.getError().empty()) __builtin_trap();
        return 0;
    }
    for (const eng::TMXLayer& layer : map.getLayers()) {
        if (long(layer.width()) * layer.height() > 4'000'000) continue;
        for (int row = -1; row <= layer.height(); ++row)
            for (int col = -1; col <= layer.width(); ++col) {
                const uint32_t gid = layer.gidAt(col, row);
                if (gid & 0xF0000000u) __builtin_trap();  // flags never leak into a tile id
                if ((row < 0 || col < 0 || row == layer.height() || col == layer.width()) && gid) __builtin_trap();
            }
    }
    return 0;
}
