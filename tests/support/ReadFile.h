// A whole file as text ("" when it cannot be read), for tests that read the source tree
// or the built pack.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
