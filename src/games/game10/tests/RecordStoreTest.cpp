// The record store against a real database file in a temporary writable folder; the
// sqlite3 shell reads the file back, as any other tool would.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "WritingSupport.h"
#include "engine/storage/FileUtils.h"
#include "games/game10/SqliteManager.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder tree under /tmp: `root` is made once and deleted at the end,
// while `folder` is the subfolder currently set as the writable path. A test that wants another
// folder switches before it opens its store.
class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { useFolder("store-"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A second call in the same test keeps `root` and only switches the subfolder, so TearDown
    // still removes everything. A failed ASSERT in here leaves this helper only, not the calling
    // test.
    void useFolder(const std::string& name) {
        if (root.empty()) {
            // mkdtemp replaces the X characters in place, so the template has to be a writable
            // array.
            char tmpl[] = "/tmp/plumtally-records-XXXXXX";
            ASSERT_NE(mkdtemp(tmpl), nullptr);
            root = tmpl;
        }
        folder = root / name;
        fs::create_directories(folder);
        eng::FileUtils::getInstance()->setWritablePath(folder.string());
    }
    // Opens, creates both tables, and leaves the store open.
    void openFresh(SqliteManager& store) {
        ASSERT_TRUE(store.openOrCreateSqliteDatebase());
        store.createTable_record();
        store.createTable_font();
    }
    fs::path root, folder;
};

TEST_F(RecordStoreTest, FreshInstallCreatesBothTablesAndCreatingAgainKeepsRows) {
    SqliteManager store;
    ASSERT_FALSE(fs::exists(SqliteManager::databasePath()));
    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    EXPECT_TRUE(store.createTable_record());
    EXPECT_TRUE(store.createTable_font());
    ASSERT_TRUE(store.insertRecord("first"));
    ASSERT_TRUE(store.insertFont(store.getRecordLastId(), 1, "/x/image_1_1.png"));
    store.closeDataBase();
    EXPECT_EQ(sqliteShell(".tables"), "t_font    t_record");

    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    // Both tables exist by now, so creating them again reports failure with a nonzero result code,
    // yet the rows stored before must still be there.
    EXPECT_FALSE(store.createTable_record());
    EXPECT_NE(store.getLastResultCode(), 0);
    EXPECT_FALSE(store.createTable_font());
    EXPECT_EQ(store.searchData("select * from t_record").size(), 1u);
    EXPECT_EQ(store.searchData("select * from t_font").size(), 1u);
    store.closeDataBase();
}

TEST_F(RecordStoreTest, LastIdIsTheRowJustInsertedWithOlderRecordsPresent) {
    SqliteManager store;
    openFresh(store);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store.insertRecord("old " + changeIntToString(i)));
    store.closeDataBase();
    // Id 5 is the highest, the one SQLite would hand out again for a plain integer key; the 6
    // expected below shows that it stays used up.
    sqliteShell("delete from t_record where id=5");  // ids are never reused

    // SQLite keeps the last inserted id per connection, so a second store starts without one
    // although t_record already has rows.
    SqliteManager other;
    ASSERT_TRUE(other.openOrCreateSqliteDatebase());
    EXPECT_EQ(other.getRecordLastId(), -1) << "nothing inserted on this connection yet";
    ASSERT_TRUE(other.insertRecord("new"));
    EXPECT_EQ(other.getRecordLastId(), 6);
    other.closeDataBase();
    EXPECT_EQ(sqliteShell("select id||'|'||record_name from t_record order by id desc limit 1"), "6|new");
}

TEST_F(RecordStoreTest, DeletingOneRecordRemovesOnlyItsRows) {
    SqliteManager store;
    openFresh(store);
    for (int r = 1; r <= 8; ++r) {
        ASSERT_TRUE(store.insertRecord("r" + changeIntToString(r)));
        int id = store.getRecordLastId();
        // The table is new, so ids run from 1 and r equals the record id. 8 records with 3 font
        // rows each give 24 rows, and deleting record 7 leaves the 21 counted below.
        ASSERT_EQ(id, r);
        for (int f = 1; f <= 3; ++f) ASSERT_TRUE(store.insertFont(id, f, "/p/image_" + changeIntToString(r) + "_1.png"));
    }
    fs::path outsider = folder / "image_7_1.png";
    std::ofstream(outsider) << "x";
    EXPECT_TRUE(store.delete_Record(7));
    store.closeDataBase();

    EXPECT_EQ(sqliteShell("select count(*) from t_font where record_id=7"), "0");
    EXPECT_EQ(sqliteShell("select count(*) from t_record where id=7"), "0");
    EXPECT_EQ(sqliteShell("select count(*) from t_font"), "21");
    EXPECT_EQ(sqliteShell("select group_concat(id) from t_record"), "1,2,3,4,5,6,8");
    EXPECT_TRUE(fs::exists(outsider)) << "the store never touches image files";
}

TEST_F(RecordStoreTest, QuotesInNamesAndPathsRoundTrip) {
    useFolder("kid's o'clock \"folder\"");
    SqliteManager store;
    openFresh(store);
    // Pasted unescaped into SQL text, the second quote would end the literal and the rest would
    // drop t_font. The name must come back whole and both tables must remain.
    const std::string name = "Tom's record -> 2026-1-1 0:5'); drop table t_font; --";
    const std::string path = folder.string() + "/image_1767225600_7.png";
    ASSERT_TRUE(store.insertRecord(name));
    int id = store.getRecordLastId();
    ASSERT_TRUE(store.insertFont(id, 1, path));
    auto records = store.searchData("select * from t_record order by id desc");
    auto fonts = store.searchData("select * from t_font where record_id =" + changeIntToString(id) + " order by id asc");
    store.closeDataBase();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["record_name"], name);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]["file_path"], path);
    EXPECT_EQ(fonts[0]["font_index"], "1");
    EXPECT_EQ(sqliteShell(".tables"), "t_font    t_record");
}

TEST_F(RecordStoreTest, RowMapsFollowTheCollectorRules) {
    SqliteManager store;
    openFresh(store);
    auto rows = store.searchData("select 1 as a, 2 as a, NULL as b");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["a"], "1") << "the first of two equal column names wins";
    // The key is counted first because operator[] on the next line would add a missing key itself
    // and hide its absence.
    EXPECT_EQ(rows[0].count("b"), 1u);
    EXPECT_EQ(rows[0]["b"], "");
    // These rows get ids 1 to 3 for the next query: id 1 yields "1", id 2 asks for the absolute
    // value of the smallest 64-bit integer, which SQLite rejects as an overflow, and id 3 is not
    // reached.
    for (int i = 0; i < 3; ++i) store.insertRecord("r");
    // The second row overflows; the row collected before the error is still returned.
    rows = store.searchData(
        "select case when id=2 then abs(-9223372036854775807-1) else id end as v from t_record order by id");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["v"], "1");
    store.closeDataBase();
}

TEST_F(RecordStoreTest, AFolderInPlaceOfTheDatabaseFailsToOpenAndStoresNothing) {
    // SQLite cannot open a directory as a database file. The calls on the unopened store must then
    // give their failure values: false, -1 or an empty result.
    fs::create_directory(SqliteManager::databasePath());
    SqliteManager store;
    EXPECT_FALSE(store.openOrCreateSqliteDatebase());
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.insertRecord("x"));
    EXPECT_EQ(store.getRecordLastId(), -1);
    EXPECT_TRUE(store.searchData("select * from t_record").empty());
    EXPECT_FALSE(store.delete_Record(1));
    EXPECT_TRUE(fs::is_directory(SqliteManager::databasePath())) << "the folder is left as it was";
}

TEST(ChangeIntToString, WritesPlainDecimal) {
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would get it
    // wrong.
    const std::pair<int, const char*> cases[] = {{-1, "-1"}, {0, "0"}, {7, "7"}, {1234567, "1234567"},
                                                 {INT_MIN, "-2147483648"}};
    for (auto [value, expected] : cases) EXPECT_EQ(changeIntToString(value), expected) << value;
}

}  // namespace
