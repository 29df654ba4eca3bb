// The include graph flows one way: a screen asks `Routes` for the screen it goes to
// instead of including it (a subclass includes its base, nothing else of another
// screen), and the engine includes nothing of the app. Read from the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = PLUMTALLY_SOURCE_DIR;

std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".h" || ext == ".cpp")) out.push_back(e.path());
    }
    return out;
}

std::vector<std::string> includesOf(const std::string& text) {
    static const std::regex include(R"re(#include\s+"([^"]+)")re");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

// Headers of src/ (as included, "personal/CommentSence.h") with the screen classes they
// declare. The toolkit's base, SenceBase, is what every screen stands on, not a screen.
std::map<std::string, std::vector<std::string>> screenHeaders() {
    static const std::regex screen(R"(^class\s+(\w*Sence\w*)\b[^;\n]*$)", std::regex::multiline);
    std::map<std::string, std::vector<std::string>> out;
    for (const fs::path& h : sourcesUnder(kRoot / "src")) {
        if (h.extension() != ".h") continue;
        const std::string text = readWholeFile(h);
        for (std::sregex_iterator it(text.begin(), text.end(), screen), end; it != end; ++it)
            if ((*it)[1] != "SenceBase") out[fs::relative(h, kRoot / "src").generic_string()].push_back((*it)[1]);
    }
    return out;
}

}  // namespace

TEST(IncludeRules, AScreenIncludesNoOtherScreenButItsBase) {
    const auto screens = screenHeaders();
    ASSERT_GT(screens.size(), 30u);
    for (const fs::path& file : sourcesUnder(kRoot / "src")) {
        const std::string rel = fs::relative(file, kRoot / "src").generic_string();
        if (rel == "app/Routes.cpp") continue;  // the one file that knows every screen
        // A game's own tests (games/<game>/tests/) drive its screens; they are not screens.
        if (std::regex_search(rel, std::regex(R"(^games/[^/]+/tests/)"))) continue;
        const std::string stem = rel.substr(0, rel.rfind('.'));
        const std::string text = readWholeFile(file);
        const fs::path header = kRoot / "src" / (stem + ".h");
        const std::string ownHeader = text + (fs::exists(header) ? readWholeFile(header) : "");
        for (const std::string& inc : includesOf(text)) {
            auto it = screens.find(inc);
            if (it == screens.end() || inc == stem + ".h") continue;
            bool base = false;
            for (const std::string& cls : it->second)
                base = base || std::regex_search(ownHeader, std::regex(R"(public\s+(\w+::)?)" + cls + R"(\b)"));
            EXPECT_TRUE(base) << rel << " includes the screen " << inc
                              << ": ask Routes for the scene, or share the value in a small header of its own";
        }
    }
}

TEST(IncludeRules, TheEngineIncludesNothingOfTheApp) {
    for (const fs::path& file : sourcesUnder(kRoot / "engine"))
        for (const std::string& inc : includesOf(readWholeFile(file))) {
            const bool app = inc.rfind("src/", 0) == 0 || fs::exists(kRoot / "src" / inc);
            EXPECT_FALSE(app) << fs::relative(file, kRoot).generic_string() << " includes " << inc;
        }
}
