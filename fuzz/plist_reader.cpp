// The text table's reader on any bytes: it must return a value or an error, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/storage/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    eng::parsePlist(std::string(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
