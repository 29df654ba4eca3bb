// The game list: centring on the stored entry, the swipe hint, choosing, going back.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "catalogue/Catalogue.h"
#include "catalogue/GateSence.h"
#include "common/GameUtil.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "games/game1/GameSence1.h"
#include "games/game2/GameSence2.h"
#include "games/game3/GameSence3.h"
#include "games/game4/GameSence4.h"
#include "games/game5/GameSence5.h"
#include "games/game6/GameSence6.h"
#include "games/game7/GameSence7.h"
#include "games/game8/GameSence8.h"
#include "games/game9/GameSence9.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ReadFile.h"

// Tests reach the list either with a tap on the menu's start button or by showing a scene made for
// one entry. Entry numbers count from 1 and list items from 0, so entry 7 is item 6. The list
// pointer belongs to one scene, so it is fetched again after a restart or a reopening. The source
// test at the end needs no app: it compares the game folders with the list by reading the source
// text.
class GameList : public AppFixture {
protected:
    static int entries() { return int(Catalogue::entries().size()); }
    // Needs the menu on screen. ASSERT macros cannot be used in a function that returns a value,
    // so the wait is only an EXPECT and callers check the result for null.
    GateSence* openFromMenu() {
        driver().tap(50, 42);  // start
        EXPECT_TRUE(runUntilScreen("GateSence", 3.0));
        return layer<GateSence>();
    }
    // Takes an index from 0. The centre is in world coordinates, so it moves as the list scrolls
    // and can be passed straight to tapAt.
    eng::Vec2 itemCentre(GateSence* list, int index) {
        return driver().worldCenterOf(list->getListView()->getItem(index));
    }
};

TEST_F(GameList, ReopensCentredOnTheStoredEntryAfterARestart) {
    startToMenu();
    ASSERT_TRUE(show(GateSence::createScene(7)));
    GateSence* list = layer<GateSence>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getListView()->getItems().size(), size_t(entries()));
    eng::Vec2 seventh = itemCentre(list, 6);
    // A centred item has its middle at x = 400; the tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(seventh.x, 400, 1.0);
    driver().tapAt(seventh);
    EXPECT_EQ(driver().store()["savedItemNo"], "7");

    // The menu reads the stored entry; the list it opens centres it again.
    restartApp();
    // The restart replaced the scene, so the old pointer must not be used again.
    list = openFromMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_NEAR(itemCentre(list, 6).x, 400, 1.0);
}

TEST_F(GameList, AStoredEntryOutsideTheListCentresNothingStrange) {
    // The values just below and just above the valid range 1 to entries(), and a negative one.
    for (int stored : {0, entries() + 1, -3}) {
        SCOPED_TRACE(stored);
        startToMenu();
        ASSERT_TRUE(show(GateSence::createScene(stored)));
        GateSence* list = layer<GateSence>();
        ASSERT_NE(list, nullptr);
        const float first = itemCentre(list, 0).x;
        EXPECT_LT(first, 400) << "first entry at the left edge";
        EXPECT_GT(first, 0) << "and on screen: the list is at its start, not centred on another entry";
        // A list opened with such a value must still lead back to the menu.
        driver().back();
        ASSERT_TRUE(runUntilScreen("MenuSence", 3.0));
    }
}

TEST_F(GameList, SwipeHintPlaysTwiceOnTheFirstBuildOnly) {
    startToMenu();
    GateSence* list = openFromMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameUtil::gateShowTime, 1);
    ASSERT_NE(list->getFingerSprite(), nullptr);
    EXPECT_TRUE(list->getFingerSprite()->isVisible());
    driver().advance(2.3);  // the fade's second already gone: 3.3 s in all
    EXPECT_FALSE(list->getFingerSprite()->isVisible());
    // A hidden finger could be a pause between two plays; no running actions shows that the hint
    // has ended.
    EXPECT_EQ(list->getFingerSprite()->getNumberOfRunningActions(), 0u);

    driver().back();
    ASSERT_TRUE(runUntilScreen("MenuSence", 3.0));
    list = openFromMenu();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameUtil::gateShowTime, 2);
    // From the second build on, the finger is not created at all, so code that uses it must allow
    // for null.
    EXPECT_EQ(list->getFingerSprite(), nullptr);
}

TEST_F(GameList, ASwipeScrollsWithoutChoosing) {
    startToMenu();
    GateSence* list = openFromMenu();
    ASSERT_NE(list, nullptr);
    eng::Vec2 before = itemCentre(list, 0);
    driver().drag({70, 30}, {30, 30}, 0.4);
    // Gives the scrolling time to come to rest before the position is read.
    driver().advance(1.0);
    EXPECT_LT(itemCentre(list, 0).x, before.x - 50) << "the list scrolled";
    // Counting the key tells a missing value from an empty one and, unlike [], adds nothing to the
    // map.
    EXPECT_EQ(driver().store().count("savedItemNo"), 0u);
    EXPECT_EQ(driver().screenName(), "GateSence");
}

TEST_F(GameList, ChoosingAnEntryStoresItsNumber) {
    // The writing hub (entry 10) and the last entry; whichever scene follows.
    for (int entry : {10, entries()}) {
        SCOPED_TRACE(entry);
        startToMenu();
        // Opening the list at the entry brings its item on screen, where a tap can reach it; item
        // entry - 1 is then tapped.
        ASSERT_TRUE(show(GateSence::createScene(entry)));
        GateSence* list = layer<GateSence>();
        ASSERT_NE(list, nullptr);
        driver().tapAt(itemCentre(list, entry - 1));
        EXPECT_EQ(driver().store()["savedItemNo"], std::to_string(entry));
        driver().advance(1.5);
        restartApp();
    }
}

TEST_F(GameList, BackButtonActsOnTouchEndAndBackKeyLikewise) {
    startToMenu();
    GateSence* list = openFromMenu();
    ASSERT_NE(list, nullptr);
    // One point serves for both press and release, so the finger does not leave the button in
    // between.
    eng::Vec2 back = driver().percentToPoint(93, 90);
    driver().touchDown(back);
    driver().advance(0.2);
    // The press alone must not leave the list; only the release does.
    EXPECT_EQ(driver().screenName(), "GateSence");
    driver().touchUp(back);
    EXPECT_TRUE(runUntilScreen("MenuSence", 3.0));

    list = openFromMenu();
    ASSERT_NE(list, nullptr);
    driver().back();
    EXPECT_TRUE(runUntilScreen("MenuSence", 3.0));
}

TEST_F(GameList, EachGameOpensAtItsStoredLevel) {
    struct Case {
        int entry;
        const char* screen;
        int* level;  // the game's level static, null for the writing hub
        int expected;
    } cases[] = {
        {1, "GameSence1", &GameSence1::id, 2}, {2, "GameSence2", &GameSence2::id, 2},
        {3, "GameSence3", &GameSence3::id, 2}, {4, "GameSence4", &GameSence4::id, 2},
        {5, "GameSence5", &GameSence5::id, 2}, {6, "GameSence6", &GameSence6::id, 2},
        {7, "GameSence7", &GameSence7::id, 2}, {8, "GameSence8", &GameSence8::id, 2},
        {9, "GameSence9", &GameSence9::id, 1},  // the keyboard has no levels
        {10, "GameSence10", nullptr, 0},
    };
    startToMenu();
    // Level 2 differs from the starting level 1, so a game that ignored its stored level would be
    // noticed. Game 9 gets no value and is expected at 1.
    for (int game = 1; game <= 8; ++game) setInt("game" + std::to_string(game) + "_need_visit_gateid", 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(show(GateSence::createScene(c.entry)));
        GateSence* list = layer<GateSence>();
        ASSERT_NE(list, nullptr);
        driver().tapAt(itemCentre(list, c.entry - 1));
        EXPECT_EQ(driver().store()["savedItemNo"], std::to_string(c.entry));
        EXPECT_TRUE(runUntilScreen(c.screen, 3.0));
        // Entry 10 has no level to read, so only its screen is checked.
        if (c.level) {
            EXPECT_EQ(*c.level, c.expected);
        }
    }
}

TEST_F(GameList, TheSixteenShippedEntriesStandInTheirOrder) {
    // The list's order is stored ("savedItemNo") and credited on the parent's page by
    // position: a new entry goes after these, never between them.
    const char* const shipped[] = {"game1", "game2", "game3", "game4",   "game5",   "game6",   "game7",   "game8",
                                   "game9", "game10", "game302", "game580", "game525", "game552", "game410", "game663"};
    const auto table = Catalogue::entries();
    // More entries are allowed, fewer are not: the loop below indexes the table by the length of
    // the shipped list, so this check must stop the test.
    ASSERT_GE(table.size(), std::size(shipped));
    for (size_t i = 0; i < std::size(shipped); ++i) {
        EXPECT_STREQ(table[i].game, shipped[i]) << "entry " << i + 1;
        // The picture is numbered by position, not by the game's name: game302 stands at index 10
        // and shows gate11.png.
        EXPECT_EQ(table[i].icon, "gate" + std::to_string(i + 1) + ".png") << "entry " << i + 1;
    }
}

// A game's folder defines its line (<folder>Entry in an *Entry.cpp); a line the list does
// not name would never be shown, and two lines of one name would share their wins.
TEST(GameListSource, EveryGameFolderWithALineIsListedOnceAndNamesAreUnique) {
    namespace fs = std::filesystem;
    const fs::path src = fs::path(PLUMTALLY_SOURCE_DIR) / "src";
    const std::string list = readWholeFile(src / "catalogue/GameList.inc");
    // The group captures the name in front of "Entry": "const CatalogueEntry game302Entry =" gives
    // "game302".
    static const std::regex defined(R"(\bconst\s+CatalogueEntry\s+(\w+)Entry\s*=)");
    int folders = 0;
    for (const auto& dir : fs::directory_iterator(src / "games")) {
        if (!dir.is_directory()) continue;
        // Looks only at files directly in the game's folder, not in folders below it.
        for (const auto& file : fs::directory_iterator(dir.path())) {
            const std::string name = file.path().filename().string();
            // "Entry.cpp" has 9 characters. The length is tested first because size() - 9 would
            // wrap round for a shorter name.
            if (name.size() < 9 || name.substr(name.size() - 9) != "Entry.cpp") continue;
            // The match refers into this string, so the text must live as long as m is used.
            const std::string text = readWholeFile(file.path());
            std::smatch m;
            ASSERT_TRUE(std::regex_search(text, m, defined)) << name << " defines no line of the game list";
            ++folders;
            // The closing bracket is part of the search, so GAME(game1) is not found inside
            // GAME(game10).
            const std::string line = "GAME(" + m[1].str() + ")";
            size_t count = 0;
            for (size_t at = list.find(line); at != std::string::npos; at = list.find(line, at + 1)) ++count;
            EXPECT_EQ(count, 1u) << dir.path().filename().string() << "/" << name << " defines " << m[1]
                                 << "Entry; catalogue/GameList.inc must hold " << line << " once";
        }
    }
    // The loop above finds folders missing from the list; equal counts also catch a list line that
    // no folder defines.
    EXPECT_EQ(size_t(folders), Catalogue::entries().size()) << "a GAME line without a folder's line";
    std::set<std::string> games, icons;
    for (const CatalogueEntry& e : Catalogue::entries()) {
        // insert gives false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(games.insert(e.game).second) << "two lines report wins as " << e.game;
        EXPECT_TRUE(icons.insert(e.icon).second) << "two lines show " << e.icon;
    }
}
