// Tests that cannot be skipped: every file of the tree that defines tests is compiled into
// a test program of the suite. A folder the build's rules leave out (a name they skip, a
// game's tests outside its tests/ folder, a build configured before the folder existed)
// would otherwise pass in silence, its tests never run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool definesTests(const fs::path& file) {
    static const std::regex macro(R"(^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\()");
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, macro)) return true;
    return false;
}

// Source files under `root` that define tests, relative to the source tree.
std::vector<std::string> filesWithTests(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".cc" && ext != ".cxx")) continue;
        if (definesTests(e.path())) out.push_back(fs::relative(e.path(), PLUMTALLY_SOURCE_DIR).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(TestDiscovery, EveryFileWithTestsIsBuiltIntoTheSuite) {
    std::ifstream list(PLUMTALLY_TEST_SOURCES_LIST);
    ASSERT_TRUE(list.good()) << "no list of test sources at " << PLUMTALLY_TEST_SOURCES_LIST;
    std::set<std::string> built;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) built.insert(fs::relative(line, PLUMTALLY_SOURCE_DIR).generic_string());
    ASSERT_TRUE(built.count("tests/discovery/TestDiscoveryTest.cpp")) << "the list is not the one this build wrote";

    std::vector<std::string> found;
    for (const char* root : {"tests", "src"})
        for (const std::string& f : filesWithTests(fs::path(PLUMTALLY_SOURCE_DIR) / root)) found.push_back(f);
    ASSERT_FALSE(found.empty());
    for (const std::string& f : found)
        EXPECT_TRUE(built.count(f)) << f
                                    << " defines tests that no test program runs: put it in a folder of tests/ "
                                       "(not support/ or data/) or in src/games/<game>/tests/, then build again";
}
