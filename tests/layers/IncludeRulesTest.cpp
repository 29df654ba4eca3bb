// The include graph flows one way: a screen asks `Routes` for a screen of another folder
// instead of including it (a subclass includes its base, nothing else of another
// folder's screens), while the files of one game's folder may include that game's own
// screens; and the engine includes nothing of the app. Read from the source tree.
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
// declare (every screen's class name holds "Sence"). The bases they stand on (SceneBase,
// PagedLevelScene) are not screens.
std::map<std::string, std::vector<std::string>> screenHeaders() {
    static const std::regex screen(R"(^class\s+(\w*Sence\w*)\b[^;\n]*$)", std::regex::multiline);
    std::map<std::string, std::vector<std::string>> out;
    for (const fs::path& h : sourcesUnder(kRoot / "src")) {
        if (h.extension() != ".h") continue;
        const std::string text = readWholeFile(h);
        for (std::sregex_iterator it(text.begin(), text.end(), screen), end; it != end; ++it)
            out[fs::relative(h, kRoot / "src").generic_string()].push_back((*it)[1]);
    }
    return out;
}

// The game folder a path of src/ stands in ("game580" for "games/game580/Game580Family.h"),
// "" outside src/games/<game>/.
std::string gameFolderOf(const std::string& rel) {
    static const std::regex folder(R"(^games/([^/]+)/)");
    std::smatch m;
    return std::regex_search(rel, m, folder) ? m[1].str() : "";
}

// Why `rel` (a file of src/, whose text and own header's text are `ownText`) may not
// include the screen header `inc`, declaring the screen classes `classes`; "" when it
// may: its own header, the header of a class it derives from, or a screen of its own
// game's folder.
std::string includeBreak(const std::string& rel, const std::string& inc, const std::vector<std::string>& classes,
                         const std::string& ownText) {
    if (inc == rel.substr(0, rel.rfind('.')) + ".h") return "";
    for (const std::string& cls : classes)
        if (std::regex_search(ownText, std::regex(R"(public\s+(\w+::)?)" + cls + R"(\b)"))) return "";
    const std::string folder = gameFolderOf(rel);
    if (!folder.empty() && folder == gameFolderOf(inc)) return "";
    return rel + " includes the screen " + inc +
           (folder.empty() || gameFolderOf(inc).empty() ? "" : ", of another game's folder") +
           ": ask Routes for the scene, or share the value in a small header of its own";
}

}  // namespace

// The rule itself, on made-up files: what it lets through and what it names.
TEST(IncludeRules, AScreenMayIncludeOnlyItsBaseAndTheScreensOfItsOwnGameFolder) {
    const std::vector<std::string> listClass = {"Game580GateSence"};
    const struct {
        const char* file;
        const char* inc;
        const char* ownText;
        bool allowed;
    } cases[] = {
        {"games/game580/Game580Family.cpp", "games/game580/Game580GateSence.h", "", true},
        {"games/game580/Game580Entry.cpp", "games/game580/Game580GateSence.h", "", true},
        {"games/game580/Game580GateSence.cpp", "games/game580/Game580GateSence.h", "", true},
        {"games/game580/sub/Deeper.cpp", "games/game580/Game580GateSence.h", "", true},
        {"games/game552/GameSence552.cpp", "games/game580/Game580GateSence.h", "", false},
        {"games/game5805/GameSence5805.cpp", "games/game580/Game580GateSence.h", "", false},
        {"games/frame/MiniGameFrame.cpp", "games/game580/Game580GateSence.h", "", false},
        {"games/PhysicsWorld.cpp", "games/game580/Game580GateSence.h", "", false},
        {"catalogue/GateSence.cpp", "games/game580/Game580GateSence.h", "", false},
        {"menu/MenuSence.cpp", "games/game580/Game580GateSence.h", "", false},
        {"app/LoadingSence.cpp", "menu/MenuSence.h", "", false},
        {"games/game552/Special.cpp", "games/game580/Game580GateSence.h", "class Special : public Game580GateSence {",
         true},
        {"catalogue/Other.cpp", "games/game580/Game580GateSence.h", "class Other : public eng::Game580GateSence", true},
        {"games/game552/Special.cpp", "games/game580/Game580GateSence.h", "class Special : public Game580GateSenceX",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.inc);
        const std::string why = includeBreak(c.file, c.inc, listClass, c.ownText);
        EXPECT_EQ(why.empty(), c.allowed) << why;
    }
}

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
            if (it == screens.end()) continue;
            const std::string why = includeBreak(rel, inc, it->second, ownHeader);
            EXPECT_TRUE(why.empty()) << why;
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

// The ground (src/common/: the scene toolkit, settings, level progress, language, the
// statics) stands under every screen; the composition root (src/app/: routes, the app,
// the loading screen) stands over them all. Nothing of the ground reaches up to either.
TEST(IncludeRules, TheGroundIncludesNeitherTheCompositionRootNorAScreen) {
    const auto screens = screenHeaders();
    const auto ground = sourcesUnder(kRoot / "src/common");
    ASSERT_GT(ground.size(), 10u);
    for (const fs::path& file : ground) {
        const std::string rel = fs::relative(file, kRoot / "src").generic_string();
        for (const std::string& inc : includesOf(readWholeFile(file))) {
            EXPECT_NE(inc.rfind("app/", 0), 0u) << rel << " includes the composition root's " << inc;
            EXPECT_EQ(screens.count(inc), 0u) << rel << " includes the screen " << inc;
        }
    }
}
