// The record store and the writing hub when things go wrong half way: a delete that fails
// between its two statements, a file that is not a database, pictures without a row.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "WritingSupport.h"
#include "common/DateUtils.h"
#include "engine/storage/FileUtils.h"
#include "games/game10/SqliteManager.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as empty text, so a comparison with the
// expected content fails instead of throwing.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Gives each test its own new temporary folder as the writable path, so the database and pictures
// of one test never meet those of another.
class RecordHealingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/plumtally-heal-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
        eng::FileUtils::getInstance()->setWritablePath(folder.string());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // One record with three entries whose pictures exist; returns the record id.
    int recordWithPictures(SqliteManager& store, int seconds) {
        EXPECT_TRUE(store.insertRecord("r"));
        // Read before the font rows go in, because each insertFont changes the connection's last
        // id.
        const int id = store.getRecordLastId();
        for (int f = 1; f <= 3; ++f) {
            // With seconds = 100 the names are image_100_1.png to image_100_3.png. The content is
            // no real PNG, which is enough because the store looks only at names and paths.
            const fs::path pic = folder / ("image_" + std::to_string(seconds) + "_" + std::to_string(f) + ".png");
            std::ofstream(pic) << "png";
            EXPECT_TRUE(store.insertFont(id, f, pic.string()));
        }
        return id;
    }
    fs::path folder;
};

TEST_F(RecordHealingTest, ADeleteThatFailsHalfWayLeavesTheRecordWhole) {
    SqliteManager store;
    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    store.createTable_record();
    store.createTable_font();
    const int id = recordWithPictures(store, 100);
    store.closeDataBase();
    // The second delete fails after the first has run.
    sqliteShell("create trigger refuse before delete on t_record begin select raise(abort, 'refused'); end");

    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    // The three font rows are deleted first, then the trigger aborts the delete on t_record. The
    // rollback has to bring them back, hence the counts 1 and 3 below.
    EXPECT_FALSE(store.delete_Record(id));
    store.closeDataBase();
    EXPECT_EQ(sqliteShell("select count(*) from t_record"), "1");
    EXPECT_EQ(sqliteShell("select count(*) from t_font where record_id=" + std::to_string(id)), "3");

    sqliteShell("drop trigger refuse");
    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    EXPECT_TRUE(store.delete_Record(id)) << "the failed attempt left no transaction open";
    EXPECT_TRUE(store.records().empty());
    EXPECT_TRUE(store.entriesOfRecord(id).empty());
    store.closeDataBase();
}

TEST_F(RecordHealingTest, AFileThatIsNoDatabaseIsSetAsideWithItsPicturesAndAFreshOneMade) {
    // The content lacks the SQLite file header, so the probe in openFile fails and the repair
    // starts.
    const std::string junk(4096, '\x5a');
    std::ofstream(SqliteManager::databasePath(), std::ios::binary) << junk;
    std::ofstream(folder / "image_5_1.png") << "old picture";
    std::ofstream(folder / "notes.txt") << "not ours";

    SqliteManager store;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.wasRepaired());
    // The whole repair is reported in a single line, however many pictures were moved.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    store.createTable_record();
    store.createTable_font();
    EXPECT_TRUE(store.insertRecord("after"));
    store.closeDataBase();
    EXPECT_EQ(sqliteShell("select record_name from t_record"), "after");

    fs::path aside, pictures;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests for a prefix. The damaged file and its picture folder both
        // start this way, and is_directory tells them apart.
        if (name.rfind("user_record.db3.damaged-", 0) != 0) continue;
        (e.is_directory() ? pictures : aside) = e.path();
    }
    ASSERT_FALSE(aside.empty()) << "the damaged file is kept";
    EXPECT_EQ(slurp(aside), junk);
    ASSERT_FALSE(pictures.empty());
    EXPECT_EQ(slurp(pictures / "image_5_1.png"), "old picture");
    EXPECT_FALSE(fs::exists(folder / "image_5_1.png"));
    // The name does not match the picture pattern, so the repair leaves this file in place.
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));

    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    // repaired is reset at each open, so the flag speaks only of the latest one.
    EXPECT_FALSE(store.wasRepaired()) << "the fresh database opens normally";
    store.closeDataBase();
}

// Pictures of our own name pattern that no entry refers to go when the hub opens; entries'
// pictures, other names, and pictures outside the folder stay.
TEST_F(RecordHealingTest, TheHubRemovesOnlyItsOwnPicturesThatNoEntryNames) {
    SqliteManager store;
    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    store.createTable_record();
    store.createTable_font();
    recordWithPictures(store, 200);
    store.closeDataBase();
    // The first two match the picture pattern, one with a negative number, and have no row. The
    // third is an unfinished picture, removed by its name alone.
    const char* orphans[] = {"image_300_1.png", "image_-4_9.png", "image_200_4.png.part"};
    // Each misses for its own reason: an extra ending, a letter where digits belong, another name
    // altogether, and a subfolder that the sweep does not enter.
    const char* strangers[] = {"image_300_1.png.bak", "image_a_1.png", "photo.png", "sub/image_301_1.png"};
    for (const char* n : orphans) std::ofstream(folder / n) << "x";
    fs::create_directory(folder / "sub");
    for (const char* n : strangers) std::ofstream(folder / n) << "x";

    ASSERT_TRUE(store.openOrCreateSqliteDatebase());
    // Exactly the three orphans count; the three pictures with rows are found in the used set and
    // stay.
    EXPECT_EQ(store.removeUnreferencedPictures(), 3);
    store.closeDataBase();
    for (const char* n : orphans) EXPECT_FALSE(fs::exists(folder / n)) << n;
    for (const char* n : strangers) EXPECT_TRUE(fs::exists(folder / n)) << n;
    for (int f = 1; f <= 3; ++f) EXPECT_TRUE(fs::exists(folder / ("image_200_" + std::to_string(f) + ".png")));
}

// These tests go through the app's screens, so they build on the shared writing fixture and not on
// a bare store.
class WritingHealTest : public WritingFixture {};

// The hub is where the sweep runs; against a database it had to set aside, every picture
// would look unused, so they move aside with it instead of being removed.
TEST_F(WritingHealTest, TheHubSweepsOnlyAgainstADatabaseThatOpenedNormally) {
    startToMenu();
    const fs::path dir = eng::FileUtils::getInstance()->getWritablePath();
    // The first visit to the hub meets a database that opens normally, so this picture without a
    // row is swept.
    std::ofstream(dir / "image_7_7.png") << "orphan";
    ASSERT_TRUE(show(GameSence10::createScene()));
    EXPECT_FALSE(fs::exists(dir / "image_7_7.png"));

    // Overwrites the database with junk, so the second visit has to repair it. The picture must
    // then leave the folder by being moved, not deleted.
    std::ofstream(SqliteManager::databasePath(), std::ios::binary) << std::string(2048, 'x');
    std::ofstream(dir / "image_8_8.png") << "kept";
    ASSERT_TRUE(show(GameSence10::createScene()));
    EXPECT_FALSE(fs::exists(dir / "image_8_8.png"));
    bool keptAside = false;
    // The search is recursive because the picture now lies in a folder whose name holds the time
    // of the repair; only its ending ".pictures" is known here.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        keptAside |= e.path().filename() == "image_8_8.png" && e.path().parent_path().extension() == ".pictures";
    EXPECT_TRUE(keptAside);
    // Both tables exist again, so the hub can be used right after the repair.
    EXPECT_EQ(sqliteShell(".tables"), "t_font    t_record");
}

// Every name of the current seconds already taken: the new picture gets a free name and no
// earlier picture is overwritten.
TEST_F(WritingHealTest, APictureNeverTakesTheNameOfAnExistingOne) {
    ASSERT_NE(openWriting(), nullptr);
    REQUIRE_ART();
    const fs::path dir = eng::FileUtils::getInstance()->getWritablePath();
    const int now = int(DateUtils::getMillSecond());
    std::vector<fs::path> earlier;
    // Takes 100 names for each of six successive seconds, 600 files in all, so the save still
    // meets taken names if tracing lasts a few seconds.
    for (int s = now; s <= now + 5; ++s)
        for (int n = 1; n <= 100; ++n) {
            earlier.push_back(dir / ("image_" + std::to_string(s) + "_" + std::to_string(n) + ".png"));
            std::ofstream(earlier.back()) << "earlier";
        }
    traceAndSave();
    const std::string path = sqliteShell("select file_path from t_font");
    ASSERT_FALSE(path.empty());
    EXPECT_GE(pngAlphaAt(path, 0, 0), 0) << "a complete picture under its final name";
    size_t overwritten = 0;
    // A picture that had vanished would read as empty text and count as overwritten too.
    for (const fs::path& p : earlier) overwritten += slurp(p) != "earlier";
    EXPECT_EQ(overwritten, 0u);
    // A finished save must leave no temporary file behind, as the picture has its final name by
    // then.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_NE(e.path().extension(), ".part") << e.path();
}

}  // namespace
