// The key-value store loading any bytes as its file: it keeps what it can read, and what
// it then writes back reads again as the same values.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {
std::string folder() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/plumtally-fuzz-store-XXXXXX";
        return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::FileUtils::getInstance()->setWritablePath(folder());
    eng::UserDefault* store = eng::UserDefault::getInstance();
    std::ofstream(store->getFilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    store->reload();
    std::map<std::string, std::string> before = store->dumpAsText();
    for (const auto& [key, value] : before) {
        store->getIntegerForKey(key, 0);
        store->getBoolForKey(key, false);
    }
    store->setIntegerForKey("fuzz written", int(size));
    store->reload();
    std::map<std::string, std::string> after = store->dumpAsText();
    before["fuzz written"] = std::to_string(size);
    if (after != before) __builtin_trap();
    return 0;
}
