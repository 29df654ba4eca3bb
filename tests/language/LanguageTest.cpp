// English beside Chinese: the tables, the parent's choice and how it lasts, the settings
// that override it, and that nothing changes for a family that never chooses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include "app/Routes.h"
#include "common/Language.h"
#include "engine/Engine.h"
#include "report/ParentReportSence.h"
#include "tests/support/AppFixture.h"

namespace {

// A path that cannot be opened yields an empty string, not an error, so the tests set a minimum
// size on what they gather from a file before comparing it.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pack's own folder: the last search path, behind any language folder.
std::string packRoot() { return eng::FileUtils::getInstance()->getSearchPaths().back(); }

// Only the top-level keys are kept. A set makes the comparison of two tables independent of the
// order of their entries.
std::set<std::string> keysOf(const std::string& file) {
    std::set<std::string> keys;
    for (const auto& [k, v] : eng::parsePlist(readFile(file)).dict) keys.insert(k);
    return keys;
}

}  // namespace

// The tests change the environment of the whole process as well as the app's own store, so what
// they set has to be undone after each of them.
class LanguageTest : public AppFixture {
protected:
    // A variable set here would outlive its test and decide the language of the next launch. LANG
    // goes to C.UTF-8, a locale for which the table below expects Chinese.
    void TearDown() override {
        unsetenv("PLUMTALLY_LANG");
        setenv("LANG", "C.UTF-8", 1);
    }
    // Asks the running app, so the answer shows which table was really loaded.
    std::string text(const char* key) { return eng::Configuration::getInstance()->getString(key); }
    // ASSERT_NE leaves only this helper: with a null node the test is marked as failed, the tap is
    // left out and the caller runs on.
    void tapNode(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        driver().tapAt(driver().worldCenterOf(node));
    }
};

TEST_F(LanguageTest, BothTablesHoldTheSameKeys) {
    startToMenu();
    const std::set<std::string> zh = keysOf(packRoot() + "strings.plist"), en = keysOf(packRoot() + "en/strings.plist");
    // Two empty sets would be equal too, so the floor keeps unread tables from passing.
    ASSERT_GT(zh.size(), 150u);
    EXPECT_EQ(zh, en);
}

// How the command line, the variable, the stored choice and the system's locale combine,
// when one of them is empty or names no language of the game.
TEST(LanguageChoice, TheFirstSourceThatNamesALanguageDecides) {
    struct Case {
        const char* what;
        // A row sets only the sources it is about; the rest keep their defaults.
        Language::Sources in;
        const char* lang;
        bool warns;
    };
    using S = Language::Sources;
    // Only an unknown variable warns, and only when the command line has not decided already: "fr"
    // with "en" stored gives "en" and a warning, while the unknown stored value "xx" is passed
    // over silently.
    const Case cases[] = {
        {"nothing says anything", S{}, "zh", false},
        {"the command line first", S{.commandLine = "en", .variable = "zh", .stored = "zh"}, "en", false},
        {"the command line's choice passes over a wrong variable", S{.commandLine = "zh", .variable = "fr"}, "zh", false},
        {"the variable before the stored choice", S{.variable = "en", .stored = "zh", .lang = "zh_CN"}, "en", false},
        {"an empty variable says nothing", S{.variable = "", .stored = "en"}, "en", false},
        {"an unknown variable falls back to the stored choice", S{.variable = "fr", .stored = "en"}, "en", true},
        {"an unknown variable and nothing stored: the system",
         S{.variable = "fr", .lang = "en_US.UTF-8"}, "en", true},
        {"the stored choice before the system", S{.stored = "en", .lang = "zh_CN.UTF-8"}, "en", false},
        {"the stored Chinese before an English system", S{.stored = "zh", .lang = "en_US.UTF-8"}, "zh", false},
        {"an unknown stored value says nothing", S{.stored = "xx", .lang = "en_GB.UTF-8"}, "en", false},
        {"an English locale", S{.lang = "en_US.UTF-8"}, "en", false},
        {"a bare English locale", S{.lang = "en"}, "en", false},
        {"a Chinese locale", S{.lang = "zh_TW.UTF-8"}, "zh", false},
        {"another language is Chinese", S{.lang = "de_DE.UTF-8"}, "zh", false},
        {"the C locale is Chinese", S{.lang = "C.UTF-8"}, "zh", false},
        {"LC_ALL before LANG", S{.lcAll = "zh_CN.UTF-8", .lang = "en_US.UTF-8"}, "zh", false},
        {"LC_ALL before LC_MESSAGES", S{.lcAll = "en_US.UTF-8", .lcMessages = "zh_CN.UTF-8"}, "en", false},
        {"LC_MESSAGES before LANG", S{.lcMessages = "en_US.UTF-8", .lang = "zh_CN.UTF-8"}, "en", false},
        {"empty locale variables pass to the next", S{.lcAll = "", .lcMessages = "", .lang = "en_AU"}, "en", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Language::Choice got = Language::decide(c.in);
        EXPECT_EQ(got.lang, c.lang);
        // Checked both ways, so a warning where none is expected fails the row as well.
        EXPECT_EQ(!got.warning.empty(), c.warns) << got.warning;
        if (c.warns) { EXPECT_NE(got.warning.find("there are: zh, en"), std::string::npos) << got.warning; }
    }
}

TEST_F(LanguageTest, TheParentsChoiceRebuildsTheScreenAndLastsAfterARestart) {
    startToMenu();
    ASSERT_TRUE(show(Routes::parentReport()));
    driver().advance(0.1);
    tapNode(layer<ParentReportSence>()->getLanguageButton("en"));
    // The page tapped and the page rebuilt are of the same class, so it is the texts read below
    // that show the change of language.
    ASSERT_TRUE(runUntilScreen("ParentReportSence", 3.0));
    driver().advance(0.6);
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(driver().store()["app_language"], "en");
    bool english = false;
    for (const auto& t : driver().texts()) english = english || t.text == "Each game";
    EXPECT_TRUE(english) << "the rebuilt page is in English";

    restartApp();
    EXPECT_EQ(Language::current(), "en");
    EXPECT_EQ(text("report_games_title"), "Each game");

    // And back: Chinese again, at once and after a restart.
    ASSERT_TRUE(show(Routes::parentReport()));
    driver().advance(0.1);
    tapNode(layer<ParentReportSence>()->getLanguageButton("zh"));
    ASSERT_TRUE(runUntilScreen("ParentReportSence", 3.0));
    restartApp();
    EXPECT_EQ(Language::current(), "zh");
    EXPECT_EQ(text("report_games_title"), "每个游戏");
}

// The same sources as a launch reads them: this process's environment and the store.
TEST_F(LanguageTest, ALaunchReadsTheVariableTheStoreAndTheLocaleAndSaysWhatItPassesOver) {
    // Has to come before startToMenu(), because the launch is what reads the environment.
    setenv("LANG", "en_US.UTF-8", 1);
    startToMenu();
    EXPECT_EQ(Language::current(), "en") << "an English system, nothing chosen";
    EXPECT_EQ(text("report_not_played"), "Not played yet");

    // The store and the variable disagree on purpose, so the result tells which of them won.
    setString("app_language", "zh");
    setenv("PLUMTALLY_LANG", "en", 1);
    restartApp();
    EXPECT_EQ(Language::current(), "en") << "the variable before the stored choice";

    // With "fr" passed over, "zh" can only come from the store here, since LANG still asks for
    // English.
    setenv("PLUMTALLY_LANG", "fr", 1);
    // The warning is written during the launch, so the capture spans just the restart.
    testing::internal::CaptureStderr();
    restartApp();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Language::current(), "zh") << "an unknown variable falls back to the stored choice";
    EXPECT_NE(said.find("unknown language \"fr\" in PLUMTALLY_LANG (there are: zh, en)"), std::string::npos) << said;
    EXPECT_EQ(text("report_games_title"), "每个游戏");
}

TEST_F(LanguageTest, EverySpokenLineHasItsEnglishVoiceButTheWordsThatTeachALanguageStayShared) {
    startToMenu();
    const std::string root = packRoot();
    // The pack's own list of what it built: every voice, by name and recipe.
    const std::string text = readFile(root + "manifest.json");
    // Both sets hold bare names: "en/answer_right1.mp3" goes into english as "answer_right1.mp3",
    // so one name can be looked up in either.
    std::set<std::string> chinese, english;
    for (size_t at = text.find("\"name\": \""); at != std::string::npos; at = text.find("\"name\": \"", at + 1)) {
        const size_t start = at + 9, end = text.find('"', start);
        const std::string name = text.substr(start, end - start);
        // Takes the first recipe after the name, which relies on each entry writing its name
        // before its recipe. The closing quote in the compared text makes the match exact, not a
        // prefix.
        const size_t recipe = text.find("\"recipe\": \"", end);
        if (recipe == std::string::npos || text.compare(recipe + 11, 6, "voice\"") != 0) continue;
        (name.rfind("en/", 0) == 0 ? english : chinese).insert(name.rfind("en/", 0) == 0 ? name.substr(3) : name);
    }
    // If the list were missing or spaced differently, nothing would be found and the loop below
    // would pass without checking anything.
    ASSERT_GT(chinese.size(), 100u);
    auto teachesWords = [](const std::string& n) {
        return n.rfind("game552_obj", 0) == 0 || n.rfind("game410_obj1_", 0) == 0 || n.rfind("game525_obj", 0) == 0;
    };
    for (const std::string& n : chinese) {
        if (teachesWords(n)) {
            EXPECT_EQ(english.count(n), 0u) << n << " teaches a word and stays the same in both languages";
        } else {
            EXPECT_EQ(english.count(n), 1u) << n << " has no English voice";
        }
    }

    // One name, the chosen language's file.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    EXPECT_EQ(files->fullPathForFilename("answer_right1.mp3"), root + "answer_right1.mp3");
    // Takes effect without a restart: the same file name now resolves under en/, and names that
    // have no file there still fall through to the root.
    Language::choose("en");
    EXPECT_EQ(files->fullPathForFilename("answer_right1.mp3"), root + "en/answer_right1.mp3");
    EXPECT_EQ(files->fullPathForFilename("game525_objcn_1.mp3"), root + "game525_objcn_1.mp3");
    EXPECT_EQ(files->fullPathForFilename("bh_3.png"), root + "bh_3.png") << "digit art is shared";
}

TEST_F(LanguageTest, EveryPictureWithChineseWordsHasItsEnglishTwin) {
    startToMenu();
    const std::string text = readFile(packRoot() + "manifest.json");
    // Entries of the pack's own list, one object each: its name and whether any of the
    // words its recipe draws ("text", "label", "title", "lines") is Chinese.
    auto isHan = [](const std::string& s, size_t i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0xE4 || c > 0xE9 || i + 2 >= s.size()) return false;  // U+4E00..U+9FFF in UTF-8
        return true;
    };
    const char* shared[] = {"game552_objcn_", "game410_obj1_", "report_lang_"};  // words that teach Chinese
    std::set<std::string> names;
    std::vector<std::string> worded;
    for (size_t at = text.find("\"name\": \""); at != std::string::npos;) {
        const size_t start = at + 9, end = text.find('"', start);
        const std::string name = text.substr(start, end - start);
        const size_t next = text.find("\"name\": \"", end);
        // An entry's body runs from the end of its name to the next name, or to the end of the
        // text for the last one, so the fields looked at must follow the name.
        const std::string body = text.substr(end, (next == std::string::npos ? text.size() : next) - end);
        names.insert(name);
        bool chinese = false;
        if (body.find("\"kind\": \"image\"") != std::string::npos)
            for (const char* key : {"\"text\": ", "\"label\": ", "\"title\": ", "\"lines\": "}) {
                const size_t k = body.find(key);
                if (k == std::string::npos) continue;
                // Finds the quote or bracket that opens the value, then the first closing bracket
                // or line end after it. A one-line list stops at its bracket and a plain string at
                // the end of its line, which keeps the scan out of the entry's other fields.
                const size_t stop = body.find_first_of("]\n", body.find_first_of("\"[", k + std::strlen(key)) + 1);
                for (size_t i = k; i < stop && i < body.size(); ++i) chinese = chinese || isHan(body, i);
            }
        // A 2x picture's English twin is in en/2x/.
        const std::string base = name.rfind("2x/", 0) == 0 ? name.substr(3) : name;
        bool keeps = false;
        for (const char* p : shared) keeps = keeps || base.rfind(p, 0) == 0;
        // The full name is kept, 2x/ included, so "2x/a.png" will need "en/2x/a.png". Pictures
        // already under en/ are left out, or they would need a twin of their own.
        if (chinese && !keeps && name.rfind("en/", 0) != 0) worded.push_back(name);
        at = next;
    }
    ASSERT_GT(worded.size(), 50u);
    // Runs after the whole list is read, because a twin may be listed before or after its picture.
    for (const std::string& name : worded)
        EXPECT_EQ(names.count("en/" + name), 1u)
            << name << " carries Chinese words but has no English picture: add its words to the table english_art "
            << "in assets/tables/english.json";
}
