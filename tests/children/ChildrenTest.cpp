// Brothers and sisters on one device: the profiles, where each child's files live, and
// two children played through the real app on one data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "common/Children.h"
#include "common/LevelProgress.h"
#include "games/game1/GameSence1.h"
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Write.h"
#include "games/game10/SqliteManager.h"
#include "menu/ChildChooser.h"
#include "menu/FangChenMiSetSence.h"
#include "menu/MenuSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/DelAccountSence.h"
#include "personal/FormSence.h"
#include "report/ActivityLog.h"
#include "report/ChildData.h"
#include "report/ChildrenPanel.h"
#include "report/ParentReportSence.h"
#include "tests/games_frame/FrameTestSupport.h"
#include "tests/packaging/Shell.h"

namespace fs = std::filesystem;
using Children::Refusal;

namespace {

// Every file below the folder, as paths relative to it.
std::set<std::string> filesUnder(const std::string& dir) {
    // A set makes the result independent of the order in which the file system lists files, so
    // tests can compare it whole. Folders themselves are left out, so an empty one does not show.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).string());
    return out;
}

}  // namespace

// Children are known by folder number: 0 is the data folder itself, and a higher number n is
// children/n inside it. LevelProgress, ActivityLog and the records follow the current child, so a
// test chooses a child first and then plays or reads.
class ChildrenFixture : public FrameFixture {
protected:
    // The name asked for at launch outlives a restart of the app, so it is emptied here; otherwise
    // the next test would start as that child.
    void TearDown() override { Children::askAtLaunch(""); }
    // Ends in a slash, so tests can append a relative name directly.
    std::string data() { return driver().dataDir() + "/"; }

    void winFirstLevelOfGame1() {
        // Starts at the stored level, so a second call wins the next one: two calls take a new
        // child from level 1 to level 3.
        ASSERT_TRUE(show(GameSence1::createScene(LevelProgress::level(1), false)));
        winLevel();
        driver().advance(3.5);
        settle();
    }
    // Goes through the settings screen, as a parent would, so the back key on the page returns
    // there. Gives null when a step fails.
    ParentReportSence* openPage() {
        if (!show(FangChenMiSetSence::createScene())) return nullptr;
        tapNode(layer<FangChenMiSetSence>()->getReportButton());
        if (!runUntilScreen("ParentReportSence", 3.0)) return nullptr;
        return layer<ParentReportSence>();
    }
    // Counts the tracings of the current child. The database is opened afresh, so the count
    // follows a change of child, and closed again so that no handle stays open. A database that
    // does not open also counts as 0.
    size_t records() {
        SqliteManager db;
        if (!db.openOrCreateSqliteDatebase()) return 0;
        const size_t n = db.records().size();
        db.closeDataBase();
        return n;
    }
};

TEST_F(ChildrenFixture, NamesAreCheckedWithAReasonAndKeptUniqueIgnoringCase) {
    struct Case {
        const char* name;
        Refusal expected;
    };
    // Names are trimmed before they are judged: "  mIA " clashes with Mia, and blanks alone are
    // empty. Length is counted in characters, not bytes, so 12 Chinese characters in 36 bytes pass
    // and a 13th does not. The last two hold a control character and bytes that are not valid
    // UTF-8.
    const Case cases[] = {
        {"", Refusal::Empty},
        {"   ", Refusal::Empty},
        {"\xE3\x80\x80\xE3\x80\x80", Refusal::Empty},  // ideographic spaces only
        {"Mia", Refusal::Taken},
        {"  mIA ", Refusal::Taken},
        {"Alexandrianna", Refusal::TooLong},  // 13 letters
        {"Alexandriann", Refusal::None},       // 12
        {"小明小明小明小明小明小明", Refusal::None},  // 12 Chinese characters, 36 bytes
        {"小明小明小明小明小明小明小", Refusal::TooLong},
        {"Tab\tby", Refusal::Unusable},
        {"\xff\xfe", Refusal::Unusable},
    };
    ASSERT_EQ(Children::add("Mia", 2), 0) << "the first name given names the data already there";
    for (const Case& c : cases) EXPECT_EQ(Children::check(c.name), c.expected) << '"' << c.name << '"';
    // The second argument is the child being renamed, which is left out of the comparison. Without
    // it, a child could not change only the case of their own name.
    EXPECT_EQ(Children::check("mia", 0), Refusal::None) << "a child's own name is no clash";
    // add returns the folder number: 0 was taken by Mia, so Leo gets 1.
    EXPECT_EQ(Children::add("  Leo  ", 1), 1);
    EXPECT_EQ(Children::find(1)->name, "Leo") << "kept trimmed";
    EXPECT_EQ(Children::rename(1, "MIA"), Refusal::Taken);
    EXPECT_EQ(Children::rename(1, "小明"), Refusal::None);
    EXPECT_EQ(Children::folderOf("小明"), 1);
    EXPECT_TRUE(Children::setPicture(1, 5));
    // Pictures run from 0 to kPictures - 1, so kPictures itself is the first value refused.
    EXPECT_FALSE(Children::setPicture(1, Children::kPictures));
    // Mia, 小明 and these four make six children, which is the limit.
    for (const char* name : {"C", "D", "E", "F"}) EXPECT_GT(Children::add(name, 0), 1);
    Refusal why = Refusal::None;
    // A refused add returns -1, since 0 is a valid folder, and gives the reason through the
    // pointer.
    EXPECT_EQ(Children::add("G", 0, &why), -1);
    EXPECT_EQ(why, Refusal::Full);
    // Each refusal a parent can meet needs a text to show; None is left out because nothing is
    // shown for it.
    for (Refusal r : {Refusal::Empty, Refusal::TooLong, Refusal::Unusable, Refusal::Taken, Refusal::Full})
        EXPECT_FALSE(eng::Configuration::getInstance()->getString(Children::refusalTextKey(r)).empty())
            << Children::refusalTextKey(r);

    // The profiles live in the device's file and survive a new app instance.
    restartApp();
    // The list is in order of adding; here positions 0 and 1 are also the folder numbers.
    const std::vector<Child> all = Children::all();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].name, "Mia");
    EXPECT_EQ(all[1].name, "小明");
    EXPECT_EQ(all[1].picture, 5);
    EXPECT_TRUE(fs::is_directory(data() + "children/1")) << "a later child's folder is named by a number";
}

TEST_F(ChildrenFixture, ADeviceWithOneChildKeepsTodaysFilesAndNothingMore) {
    REQUIRE_ART();
    winFirstLevelOfGame1();
    traceOneDigit();
    restartApp();
    // Folder 0 is current by default, which is not the same as having been chosen.
    EXPECT_FALSE(Children::isChosen());
    EXPECT_EQ(Children::current(), 0);
    for (const std::string& f : filesUnder(driver().dataDir())) {
        // This rules out both the children folder and the children.xml list.
        EXPECT_EQ(f.find("children"), std::string::npos) << f;
        EXPECT_EQ(f.find('/'), std::string::npos) << "every file sits in the data folder itself: " << f;
    }
    EXPECT_EQ(LevelProgress::level(1), 2);
    EXPECT_EQ(records(), 1u);
}

TEST_F(ChildrenFixture, TwoChildrenKeepTheirOwnLevelsRecordsAndPageAndRemovalDeletesOnlyOne) {
    REQUIRE_ART();
    // The older child's progress is the data already on the device.
    winFirstLevelOfGame1();
    // Two wins put this child at level 3, well apart from the level 1 at which a new child starts.
    winFirstLevelOfGame1();
    traceOneDigit();
    // The first name given takes over the existing data instead of starting an empty folder.
    ASSERT_EQ(Children::add("Mia", 0), 0);
    // This name is not in the list yet. The launch adds it, which is why folder 1 is current
    // afterwards.
    Children::askAtLaunch("小明");
    restartApp();
    ASSERT_TRUE(Children::isChosen());
    ASSERT_EQ(Children::current(), 1);

    // The younger one starts at the beginning and sees none of the older one's work.
    EXPECT_EQ(LevelProgress::level(1), 1);
    EXPECT_EQ(records(), 0u);
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    // The page must read the current child's records, not those in the data folder.
    EXPECT_EQ(page->getTracingList()->getItems().size(), 0u);
    traceOneDigit();
    EXPECT_EQ(records(), 1u);
    EXPECT_TRUE(fs::exists(data() + "children/1/user_record.db3"));
    EXPECT_TRUE(fs::exists(data() + "children/1/activity.db3"));

    // Written in lower case on purpose: the launch must find Mia and not make a third child.
    Children::askAtLaunch("mia");
    restartApp();
    EXPECT_EQ(Children::current(), 0);
    EXPECT_EQ(LevelProgress::level(1), 3) << "two wins";
    LevelProgress::saveItem(4);  // the game list was left at the fourth entry
    EXPECT_EQ(records(), 1u);
    // The facts are indexed by game number. The highest level won is 2, while the stored level is
    // the next one to play, 3.
    EXPECT_EQ(ActivityLog::get().gameFacts(0)[1].highestLevel, 2);

    // Removing the younger child deletes that folder and nothing else.
    std::set<std::string> mine = filesUnder(driver().dataDir());
    EXPECT_EQ(ChildData::remove(1), 0);
    EXPECT_FALSE(fs::exists(data() + "children/1"));
    std::set<std::string> left = filesUnder(driver().dataDir());
    // rfind with position 0 tests for a prefix. The removed child's files are passed over, and so
    // are the first child's log and the side files SQLite may keep beside it, which can come and
    // go.
    for (const std::string& f : mine)
        if (f.rfind("children/1/", 0) != 0 && f.rfind("activity.db3", 0) != 0) { EXPECT_TRUE(left.count(f)) << f; }
    EXPECT_EQ(LevelProgress::level(1), 3);

    // Removing the first child deletes its progress and records; the device's values stay.
    const std::string userId = eng::UserDefault::getInstance()->getStringForKey("user_id");
    ASSERT_FALSE(userId.empty());
    const int leo = Children::add("Leo", 3);
    ASSERT_GT(leo, 0);
    // Another child is made current before the first one is removed.
    Children::choose(leo);
    EXPECT_EQ(ChildData::remove(0), 0);
    EXPECT_EQ(Children::all().size(), 1u);
    // The paths are relative, so these prefixes match only the first child's files in the data
    // folder; Leo's begin with "children/".
    for (const std::string& f : filesUnder(driver().dataDir()))
        EXPECT_TRUE(f.rfind("image_", 0) != 0 && f.rfind("user_record", 0) != 0 && f.rfind("activity", 0) != 0) << f;
    // The first child's values share a store with the device's, so removal has to take out single
    // keys. Deleting the whole store would also lose user_id.
    for (const char* key : {"savedItemNo", "game1_need_visit_gateid"})
        EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey(key)) << key;
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("user_id"), userId);
}

TEST_F(ChildrenFixture, ADamagedChildFolderIsSetAsideAndOnlyThatChildStartsAfresh) {
    ASSERT_EQ(Children::add("Mia", 0), 0);
    ASSERT_EQ(Children::add("Leo", 1), 1);
    ASSERT_EQ(Children::add("Ada", 2), 2);
    Children::choose(2);
    // Each child gets a different level, so a value read from the wrong folder would be noticed: 4
    // for Ada, 5 for Mia.
    LevelProgress::storeLevel(1, 4);
    Children::choose(0);
    LevelProgress::storeLevel(1, 5);
    // A plain file then takes the folder's name, so the folder cannot simply be created again.
    fs::remove_all(data() + "children/1");
    { std::ofstream(data() + "children/1") << "not a folder"; }
    // Capturing starts before the restart, because the message may come at launch or when the
    // child is chosen.
    testing::internal::CaptureStderr();
    restartApp();
    Children::choose(1);
    EXPECT_EQ(LevelProgress::level(1), 1);
    // Storing a level shows that the child has a usable folder again.
    LevelProgress::storeLevel(1, 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("children/1 was not a folder"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_directory(data() + "children/1"));
    bool kept = false;
    // Only the start of the name is compared, because what follows the dash is not fixed here.
    for (const auto& e : fs::directory_iterator(data() + "children"))
        kept |= e.path().filename().string().rfind("1.damaged-", 0) == 0;
    EXPECT_TRUE(kept) << "the damaged one is kept aside";
    // Both neighbours are checked, so the repair is shown to touch one child only.
    Children::choose(2);
    EXPECT_EQ(LevelProgress::level(1), 4);
    Children::choose(0);
    EXPECT_EQ(LevelProgress::level(1), 5);
}

TEST_F(ChildrenFixture, WhoIsPlayingIsAskedAfterConsentWithTwoChildrenAndAgainFromTheChildsFace) {
    REQUIRE_ART();
    // One named child: the menu is today's menu.
    ASSERT_EQ(Children::add("Mia", 0), 0);
    restartApp();
    driver().advance(1.0);
    EXPECT_FALSE(layer<MenuSence>()->isChildChooserShown());
    const eng::Sprite* face = layer<MenuSence>()->getChildButton();
    // The menu may have no face at all or a hidden one; both mean that nothing can be tapped.
    EXPECT_TRUE(!face || !face->isVisible());

    // Two children on a first start: the consent dialog comes first, then the question.
    ASSERT_EQ(Children::add("小明", 4), 1);
    // With the use count back at 0, the next start is treated as the first and asks for consent.
    setInt("appUseTime_new", 0);
    restartApp(false);
    ASSERT_TRUE(runUntilScreen("MenuSence"));
    driver().advance(2.0);
    MenuSence* menu = layer<MenuSence>();
    ASSERT_TRUE(menu->isFirstStartShown());
    // The two dialogs must not be up together: the question waits until consent is given.
    EXPECT_FALSE(menu->isChildChooserShown());
    driver().tap(63, 11);  // agree
    driver().advance(0.5);
    ASSERT_TRUE(menu->isChildChooserShown());
    ChildChooser* chooser = menu->getChildChooser();
    ASSERT_EQ(chooser->cardCount(), 2u);
    // The chooser has to swallow this tap. If it passed through, the menu could react before a
    // child is chosen.
    driver().tap(50, 30);  // beside the cards: nothing happens, the menu under it neither
    driver().advance(0.5);
    EXPECT_TRUE(menu->isChildChooserShown());
    EXPECT_EQ(driver().screenName(), "MenuSence");

    // Cards stand in the order of the list, so card 1 is the child in folder 1.
    tapNode(chooser->card(1));
    driver().advance(0.5);
    EXPECT_FALSE(menu->isChildChooserShown());
    EXPECT_TRUE(Children::isChosen());
    EXPECT_EQ(Children::current(), 1);
    ASSERT_NE(menu->getChildButton(), nullptr);
    EXPECT_TRUE(menu->getChildButton()->isVisible());

    // Back from the game list the child stays chosen; the face asks again.
    ASSERT_TRUE(show(MenuSence::createScene()));
    // This is a new menu scene, so the pointer is fetched again. The choice belongs to the running
    // app and not to the scene, which is why nothing is asked.
    menu = layer<MenuSence>();
    driver().advance(0.5);
    EXPECT_FALSE(menu->isChildChooserShown());
    tapNode(menu->getChildButton());
    driver().advance(0.2);
    ASSERT_TRUE(menu->isChildChooserShown());
    // Choosing again from the face replaces the earlier choice without a restart.
    tapNode(menu->getChildChooser()->card(0));
    driver().advance(0.2);
    EXPECT_EQ(Children::current(), 0);
}

TEST_F(ChildrenFixture, TheParentAddsRenamesRepicturesAndRemovesChildrenOnTheParentsPage) {
    REQUIRE_ART();
    winFirstLevelOfGame1();
    ParentReportSence* page = openPage();
    ASSERT_NE(page, nullptr);
    ChildrenPanel* panel = page->getChildrenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSwitchButton(), nullptr) << "one child: nothing to switch";
    tapNode(panel->getOpenButton());
    ASSERT_TRUE(panel->isManagerShown());

    // Add and rename read the same name box. It is emptied before typing, because a refused name
    // could still be in it and the new letters would be added to the old ones.
    auto typeAndTap = [&](const std::string& name, const eng::Node* button) {
        tapNode(panel->getNameBox());
        panel->getNameBox()->setText("");
        driver().type(name);
        tapNode(button);
    };
    // This holds the message in the current language, not its key; the panel must show exactly
    // this text.
    const std::string key = eng::Configuration::getInstance()->getString("child_name_empty");
    typeAndTap("   ", panel->getAddButton());
    EXPECT_EQ(panel->getMessage()->getString(), key) << "a kind message, nothing added";
    EXPECT_TRUE(Children::all().empty());
    typeAndTap("Mia", panel->getAddButton());
    typeAndTap("小明", panel->getAddButton());
    // Differs from Mia only in case, so it must be refused and the list must stay at two rows.
    typeAndTap("mia", panel->getAddButton());
    EXPECT_EQ(panel->getMessage()->getString(), eng::Configuration::getInstance()->getString("child_name_taken"));
    ASSERT_EQ(panel->rows().size(), 2u);
    EXPECT_EQ(panel->rows()[0].folder, 0) << "the first name names the child who already played";

    // A row's rename button uses what is typed in the shared box, so the name is typed first and
    // the row's button tapped last.
    typeAndTap("Leo", panel->rows()[1].rename);
    EXPECT_EQ(Children::find(1)->name, "Leo");
    const int before = Children::find(1)->picture;
    tapNode(panel->rows()[1].face);
    // Each tap on the face moves one picture on, and the remainder brings the last one, kPictures
    // - 1, back to 0.
    EXPECT_EQ(Children::find(1)->picture, (before + 1) % Children::kPictures);

    // The younger child gets a tracing of their own, then is removed after the question.
    Children::choose(1);
    traceOneDigit();
    // Mia is made current again before the page opens, so that she is the one to return to when it
    // is left.
    Children::choose(0);
    page = openPage();
    panel = page->getChildrenPanel();
    ASSERT_NE(panel->getSwitchButton(), nullptr);
    // Mia won a level but traced nothing; Leo's single tracing must not appear here.
    EXPECT_EQ(page->getTracingList()->getItems().size(), 0u) << "Mia's page";
    tapNode(panel->getSwitchButton());
    settle();
    // Switching builds a new page for the other child, so both page and panel must be fetched
    // again.
    page = layer<ParentReportSence>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Children::current(), 1);
    EXPECT_EQ(page->getTracingList()->getItems().size(), 1u) << "Leo's page";
    EXPECT_EQ(ActivityLog::get().gameFacts(0)[1].highestLevel, 0) << "Leo won nothing";
    driver().back();
    ASSERT_TRUE(runUntilScreen("FangChenMiSetSence", 3.0));
    // A switch made on the page lasts only while the page is open, so a parent looking at one
    // child does not change who plays.
    EXPECT_EQ(Children::current(), 0) << "the page left, Mia plays on";
    // The page is opened and switched to Leo once more, so that the child removed below is the one
    // whose page is shown.
    tapNode(openPage()->getChildrenPanel()->getSwitchButton());
    settle();
    page = layer<ParentReportSence>();
    ASSERT_NE(page, nullptr);

    panel = page->getChildrenPanel();
    tapNode(panel->getOpenButton());
    tapNode(panel->rows()[1].remove);
    ASSERT_TRUE(panel->isConfirmShown());
    EXPECT_NE(panel->getConfirmText()->getString().find("Leo"), std::string::npos) << "the question names the child";
    // Keeping the child must close the question and leave the files in place.
    tapNode(panel->getKeepButton());
    EXPECT_FALSE(panel->isConfirmShown());
    EXPECT_TRUE(fs::exists(data() + "children/1/user_record.db3"));
    // The question was closed, so the removal has to be asked for again before it can be
    // confirmed.
    tapNode(panel->rows()[1].remove);
    tapNode(panel->getConfirmButton());
    EXPECT_FALSE(fs::exists(data() + "children/1"));
    EXPECT_EQ(Children::all().size(), 1u);

    // Leaving the page, the child who played before plays on, with their progress.
    driver().back();
    ASSERT_TRUE(runUntilScreen("FangChenMiSetSence", 3.0));
    // Leo was on show when he was removed, yet leaving the page must still bring back Mia and her
    // level.
    EXPECT_EQ(Children::current(), 0);
    EXPECT_EQ(LevelProgress::level(1), 2);
}

TEST_F(ChildrenFixture, AccountDeletionAndWithdrawalReachEveryChildsLogAndKeepTheProfiles) {
    ASSERT_EQ(Children::add("Mia", 0), 0);
    ASSERT_EQ(Children::add("Leo", 1), 1);
    ASSERT_EQ(Children::add("Ada", 2), 2);
    // Folder 0 comes last, so Mia is current when the deletion runs and the other two logs must be
    // reached without being chosen. The flush makes sure that each log is a file on disk.
    for (int folder : {1, 2, 0}) {
        Children::choose(folder);
        ActivityLog::get().gameEntered(1);
        ASSERT_TRUE(ActivityLog::get().flush());
    }
    // The account deletion clears the log of every child, as its notice says.
    ASSERT_TRUE(show(DelAccountSence::createScene()));
    driver().advance(0.1);
    tapNode(layer<FormSence>()->getCommitButton());
    driver().advance(0.5);
    for (const char* f : {"children/1/activity.db3", "children/2/activity.db3"}) EXPECT_FALSE(fs::exists(data() + f)) << f;
    // The current child's log is checked through its contents, as the running app may still hold
    // it open.
    EXPECT_TRUE(ActivityLog::get().eventsSince(0).empty());
    // The logs are filled again, so the withdrawal below has something to delete in each folder.
    for (int folder : {1, 2, 0}) {
        Children::choose(folder);
        ActivityLog::get().gameEntered(1);
        ASSERT_TRUE(ActivityLog::get().flush());
    }
    // If a file were missing already, the check after the withdrawal would pass without proving
    // anything.
    for (const char* f : {"activity.db3", "children/1/activity.db3", "children/2/activity.db3"})
        ASSERT_TRUE(fs::exists(data() + f)) << f;
    ASSERT_TRUE(show(CheHuiYszcSence::createScene()));
    driver().advance(0.1);
    tapNode(layer<CheHuiYszcSence>()->getConfirmButton());
    driver().advance(0.5);
    // Withdrawal goes further than the check above: the current child's log file must be gone too.
    for (const char* f : {"activity.db3", "children/1/activity.db3", "children/2/activity.db3"})
        EXPECT_FALSE(fs::exists(data() + f)) << f;
    EXPECT_EQ(Children::all().size(), 3u) << "the names stay, on this device only";
    // Looks through what the app sent over the network for one child's name.
    for (const auto& e : driver().takeLog())
        if (e.category == "http") { EXPECT_EQ(e.what.find("Leo"), std::string::npos) << "no name is ever sent"; }
}

// The program itself: --child starts as that child and --print-store shows their values.
TEST(ChildOption, StartsAsTheNamedChildAndPrintsTheirValuesBesideTheDevices) {
    TempFolder dir("children-option");
    const std::string bin = quoted(PLUMTALLY_BINARY), data = " --data-dir " + quoted(dir.path);
    const fs::path steps = dir.path / "steps.txt";
    { std::ofstream(steps) << "set int finishGateId_game302 4\n"; }  // the step writes the device's store
    // Each run is a process of its own. Mia comes first and takes folder 0, so 小明 gets children/1;
    // no parent has to add them beforehand.
    for (const char* child : {"Mia", "小明"})
        ASSERT_EQ(shell(bin + " --headless --play " + quoted(steps) + data + " --child " + child).status, 0) << child;
    ASSERT_TRUE(fs::is_directory(dir.path / "children/1"));
    {
        // The child's own store gets 1 where the device's has 4, so the printed lines show which
        // store each value came from.
        std::ofstream(dir.path / "children/1/UserDefault.xml")
            << "<userDefault><int key=\"finishGateId_game302\">1</int></userDefault>";
    }
    const ShellResult second = shell(bin + " --print-store" + data + " --child 小明");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.output.find("finishGateId_game302=4\n"), std::string::npos) << second.output;
    // The line break in front makes sure that the prefix stands at the start of a line.
    EXPECT_NE(second.output.find("\nchild.finishGateId_game302=1\n"), std::string::npos) << second.output;
    const ShellResult first = shell(bin + " --print-store" + data + " --child mia");
    EXPECT_EQ(first.output.find("child."), std::string::npos) << "the first child's values are the device's";
    EXPECT_NE(first.output.find("finishGateId_game302=4"), std::string::npos) << first.output;
    // A name not in the list prints the device's values only. Unlike a start with --play, it adds
    // no child, so children/2 must not appear.
    EXPECT_EQ(shell(bin + " --print-store" + data + " --child nobody").output.find("child."), std::string::npos)
        << "printing makes no child";
    EXPECT_FALSE(fs::exists(dir.path / "children/2"));
    // The option without a name after it is a usage error and ends with status 2.
    EXPECT_EQ(shell(bin + " --print-store" + data + " --child").status, 2);
}

// A device whose parent never named a child: a whole session through the program leaves
// the files a build without children left, byte for byte (the store's text below was
// written by such a build after the same steps), and nothing else.
TEST(ChildOption, ASessionOnADeviceWithOneChildLeavesTodaysFiles) {
    TempFolder dir("one-child");
    const ShellResult run = shell(quoted(PLUMTALLY_BINARY) + " --headless --play " +
                                  quoted(fs::path(PLUMTALLY_SOURCE_DIR) / "tests/children/one_child_session.txt") +
                                  " --data-dir " + quoted(dir.path));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("GameSence2"), std::string::npos) << "the session played a game: " << run.output;
    // The whole set is compared, so an extra file such as children.xml fails the test just as a
    // missing one does.
    EXPECT_EQ(filesUnder(dir.path.string()),
              (std::set<std::string>{"UserDefault.xml", "activity.db3", "host_reports.log", "plumtally.lock"}));
    // Binary mode keeps line endings as they are on disk, which a comparison byte for byte needs.
    std::ifstream in(dir.path / "UserDefault.xml", std::ios::binary);
    // The extra brackets round the first iterator are needed: without them the line would declare
    // a function instead of a string.
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Spacing and the order of the keys count here, not only the values.
    EXPECT_EQ(stored,
              "<?xml version=\"1.0\"?>\n<userDefault>\n  <int key=\"appUseTime_new\">2</int>\n"
              "  <int key=\"game2_need_visit_gateid\">1</int>\n  <bool key=\"isBaseMode\">false</bool>\n"
              "  <int key=\"savedItemNo\">2</int>\n  <string key=\"user_id\">1767225600</string>\n</userDefault>\n");
}

TEST_F(ChildrenFixture, ADamagedListOfChildrenIsSetAsideAndNoNewChildInheritsAnOldFolder) {
    ASSERT_EQ(Children::add("Mia", 0), 0);
    ASSERT_EQ(Children::add("Leo", 1), 1);
    Children::choose(1);
    // Level 4 marks Leo's folder, so a new child who was given it would be noticed at the end.
    LevelProgress::storeLevel(1, 4);
    { std::ofstream(data() + "children.xml") << "<userDefault><int key="; }
    testing::internal::CaptureStderr();
    // The list is now cut off in the middle of a tag, so the restart cannot read it.
    restartApp();
    EXPECT_TRUE(Children::all().empty());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("children.xml"), std::string::npos) << err;
    bool kept = false;
    // The unreadable list must be kept under another name, so that its contents are not lost.
    for (const auto& e : fs::directory_iterator(data()))
        kept |= e.path().filename().string().rfind("children.xml.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
    EXPECT_EQ(Children::add("Ada", 0), 0) << "the data in the data folder are the first child's";
    // The list no longer knows Leo, so the number must also take account of the folders on disk.
    // Counting the list alone would give 1, which is his.
    const int next = Children::add("Noa", 0);
    EXPECT_GT(next, 1) << "Leo's folder is still there and stays his";
    Children::choose(next);
    // A fresh folder starts at level 1; a 4 here would mean that Noa had been given Leo's
    // progress.
    EXPECT_EQ(LevelProgress::level(1), 1);
}
