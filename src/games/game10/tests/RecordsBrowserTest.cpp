// The hub, the records list and the record detail through the driver, on records put
// into the real database file beforehand.
#include <filesystem>
#include <fstream>
#include <string>

#include "WritingSupport.h"
#include "catalogue/GateSence.h"

namespace fs = std::filesystem;

// Adds record preparation and list helpers to the shared fixture. makeRecords has to run before
// the scene under test is shown, since that scene reads the rows; listedNames works only while the
// records list is the current screen.
class RecordsBrowserTest : public WritingFixture {
protected:
    // Records with the given ids (older ids are made and removed, as deletions leave
    // them), each with `fonts` entries whose pictures are real files.
    void makeRecords(const std::vector<int>& ids, int fonts) {
        SqliteManager store;
        ASSERT_TRUE(store.openOrCreateSqliteDatebase());
        store.createTable_record();
        store.createTable_font();
        // `next` is the id the following insert will get, so the ids must be ascending and the
        // table new. For {4, 9, 12} it inserts and deletes 1 to 3, keeps 4, burns 5 to 8, keeps 9,
        // and so on. This works because deleted ids are not handed out again.
        int next = 1;
        for (int id : ids) {
            for (; next < id; ++next) {
                ASSERT_TRUE(store.insertRecord("gone"));
                ASSERT_TRUE(store.delete_Record(store.getRecordLastId()));
            }
            ASSERT_TRUE(store.insertRecord("record " + changeIntToString(id)));
            ASSERT_EQ(store.getRecordLastId(), id);
            for (int f = 1; f <= fonts; ++f) ASSERT_TRUE(store.insertFont(id, f, writePicture(id, f)));
            ++next;
        }
        // Closed here so that the scene shown next reads the finished rows through a store of its
        // own.
        store.closeDataBase();
    }
    // The record id is folded into the first number of the name: record 1, picture 2 becomes
    // image_1767225601_2.png. The tests below rely on this when they name files. The content is a
    // real PNG, so the detail screen can load it.
    std::string writePicture(int id, int f) {
        std::string path = eng::FileUtils::getInstance()->getWritablePath() + "image_" + std::to_string(1767225600 + id) +
                           "_" + std::to_string(f) + ".png";
        fs::copy_file(std::string(PLUMTALLY_SOURCE_DIR) + "/src/games/game10/tests/data/stroke.png", path,
                      fs::copy_options::overwrite_existing);
        return path;
    }
    void tapItem(eng::ui::ListView* list, int index) {
        // The layout is settled first, then the item is scrolled to the middle of the view; an
        // item outside the visible part could not be hit by a tap at its centre.
        list->doLayout();
        list->jumpToItem(index, eng::Vec2(0.5f, 0.5f), eng::Vec2(0.5f, 0.5f));
        tapNode(list->getItem(index));
    }
    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        // The label is found by type among the item's children, so the result follows the order of
        // the list and ignores buttons and pictures.
        for (eng::ui::Widget* item : layer<GameSence10Record>()->getListView()->getItems())
            for (eng::Node* child : item->getChildren())
                if (auto* label = dynamic_cast<eng::Label*>(child)) names.push_back(label->getString());
        return names;
    }
};

TEST_F(RecordsBrowserTest, HubCreatesTheDatabaseSpeaksDigitsAndGoesBackToTheList) {
    startToMenu();
    ASSERT_FALSE(fs::exists(SqliteManager::databasePath()));
    ASSERT_TRUE(show(GameSence10::createScene()));
    EXPECT_EQ(sqliteShell(".tables"), "t_font    t_record");
    auto* hub = layer<GameSence10>();
    // Without the asset pack the digits have no size and cannot be tapped, so only this part is
    // left out.
    if (hub->getDigit(3)->getContentSize().width > 0) {
        // Throws away what was logged while the hub opened, so that only the sounds of the two
        // taps below are counted.
        driver().takeLog();
        tapNode(hub->getDigit(3));
        driver().tap(50, 48.5f);  // between the two rows
        std::vector<std::string> effects;
        for (const auto& e : driver().takeLog())
            if (e.category == "effect") effects.push_back(e.what);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_NE(effects[0].find("n3.mp3"), std::string::npos);
    }
    setInt("savedItemNo", 10);
    driver().back();
    ASSERT_TRUE(runUntilScreen("GateSence"));
    EXPECT_EQ(GateSence::itemNo, 10);
}

TEST_F(RecordsBrowserTest, ListShowsNewestFirstAndChoosingOpensThatRecord) {
    startToMenu();
    // The gaps keep ids and list positions apart: index 1 is record 9, so a scene that mistook the
    // index for the id would fail.
    makeRecords({4, 9, 12}, 1);
    ASSERT_TRUE(show(GameSence10Record::createScene()));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"record 12", "record 9", "record 4"}));
    tapItem(layer<GameSence10Record>()->getListView(), 1);
    ASSERT_TRUE(runUntilScreen("GameSence10RecordDetail"));
    EXPECT_EQ(GameSence10RecordDetail::recordId, 9);
}

TEST_F(RecordsBrowserTest, DetailShowsModelsAndDrawingsAndSpeaksTheTouchedDigit) {
    startToMenu();
    makeRecords({1}, 3);
    // Only the file goes, its row stays, so the list must still have three items and the second
    // one merely lacks its drawing.
    fs::remove(eng::FileUtils::getInstance()->getWritablePath() + "image_1767225601_2.png");  // one picture lost
    ASSERT_TRUE(show(GameSence10RecordDetail::createScene(1)));
    auto* detail = layer<GameSence10RecordDetail>();
    const auto& items = detail->getListView()->getItems();
    ASSERT_EQ(items.size(), 3u);
    const size_t expectedChildren[] = {3, 2, 3};  // button, model digit, drawing when its file exists
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->getChildrenCount(), expectedChildren[i]) << i;
    driver().takeLog();
    // Index 2 is the entry with font_index 3. Entries count from 1 while digits count from 0, so
    // it speaks n2.
    tapItem(detail->getListView(), 2);
    std::vector<std::string> effects;
    for (const auto& e : driver().takeLog())
        if (e.category == "effect") effects.push_back(e.what);
    ASSERT_EQ(effects.size(), 1u) << "the digit only, no button sound";
    EXPECT_NE(effects[0].find("n2.mp3"), std::string::npos);
}

TEST_F(RecordsBrowserTest, DeleteRemovesRowsAndOwnPicturesOnly) {
    startToMenu();
    makeRecords({1, 2}, 2);
    const std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    // Rows a changed database could hold: a picture elsewhere, a file of another name
    // in the writable folder, and a path that climbs out of it.
    fs::path elsewhere = fs::path(dir).parent_path().parent_path() / ("outside-" + fs::path(dir).parent_path().filename().string());
    // This folder is a sibling of the writable one. `climbing` names the same file as `outsider`,
    // but its text begins with the writable folder, so a check on the prefix alone would accept
    // it.
    fs::create_directories(elsewhere);
    const std::string outsider = (elsewhere / "image_1_1.png").string();
    const std::string notOurs = dir + "UserDefault.xml.bak";
    const std::string climbing = dir + "../" + (elsewhere.filename() / "image_1_1.png").string();
    std::ofstream(outsider) << "keep";
    std::ofstream(notOurs) << "keep";
    {
        SqliteManager store;
        ASSERT_TRUE(store.openOrCreateSqliteDatebase());
        for (const std::string& p : {outsider, notOurs, climbing}) ASSERT_TRUE(store.insertFont(2, 3, p));
        store.closeDataBase();
    }
    ASSERT_TRUE(show(GameSence10RecordDetail::createScene(2)));
    tapNode(layer<GameSence10RecordDetail>()->getDeleteButton());
    ASSERT_TRUE(runUntilScreen("GameSence10Record"));

    // All five rows of record 2 go, the two real ones and the three added above, although only two
    // files may be deleted with them.
    EXPECT_EQ(sqliteShell("select count(*) from t_font where record_id=2"), "0");
    EXPECT_EQ(sqliteShell("select group_concat(id) from t_record"), "1");
    EXPECT_EQ(sqliteShell("select count(*) from t_font where record_id=1"), "2");
    EXPECT_FALSE(fs::exists(dir + "image_1767225602_1.png"));
    EXPECT_FALSE(fs::exists(dir + "image_1767225602_2.png"));
    EXPECT_TRUE(fs::exists(dir + "image_1767225601_1.png")) << "another record's picture";
    EXPECT_TRUE(fs::exists(outsider));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_EQ(listedNames(), std::vector<std::string>{"record 1"});
    fs::remove_all(elsewhere);
}

TEST(OwnImageFile, OnlyPicturesOfOurPatternDirectlyInTheWritableFolder) {
    char tmpl[] = "/tmp/plumtally-own-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = std::string(tmpl) + "/data";
    fs::create_directories(dir + "/sub");
    eng::FileUtils::getInstance()->setWritablePath(dir);
    // The names to be refused exist as real files, so a false result comes from the name or the
    // place and not from a missing file.
    for (const char* name : {"image_1767225600_5.png", "sub/image_1_1.png", "image_1_1.png.txt", "image_a_1.png"})
        std::ofstream(dir + "/" + name) << "x";
    fs::create_directory(dir + "/image_2_2.png");
    // The link's target is itself an accepted picture, so refusing the link shows that the path is
    // judged without following it.
    fs::create_symlink(dir + "/image_1767225600_5.png", dir + "/image_3_3.png");
    // A doubled slash and a detour through sub/.. still name a file directly in the folder and are
    // accepted, so the path's meaning counts and not its spelling. A bare file name is refused
    // even though such a picture exists in the folder.
    const std::pair<std::string, bool> cases[] = {
        {dir + "/image_1767225600_5.png", true},
        {dir + "//image_1767225600_5.png", true},
        {dir + "/sub/../image_1767225600_5.png", true},
        {dir + "/sub/image_1_1.png", false},
        {dir + "/image_1_1.png.txt", false},
        {dir + "/image_a_1.png", false},
        {dir + "/image_2_2.png", false},  // a folder
        {dir + "/image_3_3.png", false},  // a link
        {"image_1767225600_5.png", false},
        {"", false},
        {"/etc/image_1_1.png", false},
    };
    for (const auto& [path, own] : cases) EXPECT_EQ(GameSence10RecordDetail::isOwnImageFile(path), own) << path;
    fs::remove_all(tmpl);
}
