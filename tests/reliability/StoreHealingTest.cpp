// The key-value store when its file is in the way: unreadable, carrying one strange entry,
// or shadowed by a leftover temp of any kind. It heals; it does not forget.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using eng::UserDefault;

namespace {

// Points the process-wide store at a folder of its own for each test. dir and file are public
// because the case lambdas reach them through a StoreHealingTest reference.
class StoreHealingTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setWritablePath(dir.string()); }
    // Runs while the temp folder still exists. The reload keeps values held in memory by this test
    // from reaching the next one, and the error code covers tests that leave no file.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_all, ec);
        store()->reload();
    }
    TempFolder temp{"plumtally-heal-store"};

public:
    // Declared after temp and in this order, since each initialiser reads the member before it.
    fs::path dir = temp.path, file = dir / "UserDefault.xml";

protected:
    UserDefault* store() { return UserDefault::getInstance(); }
    // Read in binary, so the comparison with the original text is byte for byte.
    std::string contents() {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // A store file set aside as damaged is known by ".corrupt" in its name.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

// The stored 7 differs from the default 1 used below, so a read that did succeed would be seen.
const char* kGood = "<?xml version=\"1.0\"?>\n<userDefault><int key=\"gameLevel1\">7</int>"
                    "<string key=\"user_id\">1767225600</string></userDefault>\n";

// The file is there but cannot be read: it stays as it is (not renamed, not overwritten),
// the run goes on with values in memory, and one line says so.
TEST_F(StoreHealingTest, AFileThatCannotBeReadIsKeptAndValuesLastForTheRun) {
    struct Case {
        const char* what;
        std::function<bool(StoreHealingTest&)> make;  // false: cannot be made here
    };
    const Case cases[] = {
        {"a folder in its place",
         [](StoreHealingTest& t) {
             fs::create_directory(t.file);
             // Makes the folder non-empty: a plain remove would fail, and a recursive one would be
             // noticed by the check at the end.
             std::ofstream(t.file / "inside") << "x";
             return true;
         }},
        {"no permission to read",
         [](StoreHealingTest& t) {
             if (geteuid() == 0) return false;  // root reads through permission bits
             std::ofstream(t.file) << kGood;
             // Writing stays allowed, so only the store's own restraint keeps the file from being
             // overwritten.
             fs::permissions(t.file, fs::perms::owner_write);
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Clears what the round before left, be it a folder or a write-only file. In the first
        // round there is nothing, hence the error code.
        fs::permissions(file, fs::perms::owner_all, ec);
        fs::remove_all(file, ec);
        if (!c.make(*this)) continue;
        store()->reload();
        // Capturing starts after reload() and must still catch the message, so the file is read on
        // use and not in reload() itself.
        testing::internal::CaptureStderr();
        EXPECT_EQ(store()->getIntegerForKey("gameLevel1", 1), 1);
        store()->setIntegerForKey("gameLevel1", 3);
        store()->setStringForKey("user_comment", "typed");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store()->getIntegerForKey("gameLevel1", 1), 3) << "kept in memory";
        // One read and two saves give a single line: the saves must not repeat the complaint.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
        EXPECT_TRUE(asideFiles().empty()) << "not set aside as damaged";
        if (fs::is_directory(file)) {
            EXPECT_TRUE(fs::exists(file / "inside"));
        } else {
            // Reading rights must come back before the test itself can look inside.
            fs::permissions(file, fs::perms::owner_all);
            EXPECT_EQ(contents(), kGood) << "never overwritten";
        }
    }
}

TEST_F(StoreHealingTest, AnEntryOfNoKnownKindIsSkippedAlone) {
    // Two odd entries, a float and an int without a key, sit between two good ones, so both
    // neighbours have to survive.
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<userDefault><int key=\"gameLevel1\">7</int>"
                           "<float key=\"volume\">0.5</float><int>9</int>"
                           "<string key=\"user_id\">1767225600</string></userDefault>\n";
    store()->reload();
    testing::internal::CaptureStderr();
    EXPECT_EQ(store()->getIntegerForKey("gameLevel1", 1), 7);
    EXPECT_EQ(store()->getStringForKey("user_id"), "1767225600");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store()->hasKey("volume"));
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_NE(err.find("skipped"), std::string::npos) << err;
}

TEST_F(StoreHealingTest, ALeftoverTempOfAnyKindDoesNotBlockSaving) {
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> leftovers = {
        {"file", [](const fs::path& p) { std::ofstream(p) << "half"; }},
        {"folder with content",
         [](const fs::path& p) {
             fs::create_directory(p);
             std::ofstream(p / "x") << "x";
         }},
        {"dangling link", [](const fs::path& p) { fs::create_symlink("/nonexistent/target", p); }},
    };
    int value = 0;
    for (const auto& [what, make] : leftovers) {
        SCOPED_TRACE(what);
        std::error_code ec;
        // On a link, remove_all removes the link and does not follow it.
        fs::remove_all(dir / "UserDefault.xml.tmp", ec);
        make(dir / "UserDefault.xml.tmp");
        store()->reload();
        testing::internal::CaptureStderr();
        // The value rises to 1, 2, 3 over the rounds, so neither the number saved in an earlier
        // round nor the default 0 can pass for this one.
        store()->setIntegerForKey("gameLevel1", ++value);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("cannot write"), std::string::npos) << err;
        // Drops the values in memory, so the next read must come from the file.
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("gameLevel1", 0), value) << "written to the file";
    }
    // Only names with a dash after ".tmp" count; the leftover planted by the test has none and may
    // stay.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("UserDefault.xml.tmp-"), std::string::npos)
            << "no temp file left behind: " << e.path();
}

}  // namespace
