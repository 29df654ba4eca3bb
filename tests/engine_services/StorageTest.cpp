// The key-value store, the text table and the writable folder, on real files.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "ServicesFixture.h"
#include "engine/storage/Configuration.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Runs the key-value store, FileUtils, the plist parser and the text table against files in the
// fixture's temporary folder. The store tests set values, call reload() to drop what is in memory,
// and read again, so the answer has to come from the file. Captured stderr shows whether a problem
// is reported, and comparing the first and last match shows that it is reported once. Store, paths
// and table are singletons shared by all tests, so several tests clear or restore them.
class StoreTest : public ServicesTest {
protected:
    UserDefault* store() { return UserDefault::getInstance(); }
    // Looks at file names only, not at the folder part of the path, and does not descend into
    // subfolders.
    std::vector<std::string> filesLike(const std::string& part) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().string());
        return out;
    }
};

TEST_F(StoreTest, TypedValuesSurviveANewInstanceWithoutFlush) {
    EXPECT_EQ(store()->getIntegerForKey("savedItemNo", 1), 1);
    EXPECT_EQ(store()->getStringForKey("user_id", "none"), "none");
    store()->setIntegerForKey("savedItemNo", 12);
    store()->setBoolForKey("isBaseMode", true);
    // Typed texts arrive as typed: markup characters, edge spaces, line breaks, Chinese.
    const std::string text = "  a&b=<c> \"q\"\r\n第二行 ";
    // A plain XML round trip would lose part of this text, since parsers turn "\r\n" into "\n" and
    // bare markup characters break the document; the store has to protect both.
    store()->setStringForKey("user_comment", text);
    store()->setStringForKey("blank", "   ");
    // An empty text is a stored value, not a missing one: hasKey stays true and the default "x" is
    // not used.
    store()->setStringForKey("user_jubao_contact", "");

    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("savedItemNo", 1), 12);
    EXPECT_TRUE(store()->getBoolForKey("isBaseMode", false));
    EXPECT_EQ(store()->getStringForKey("user_comment"), text);
    EXPECT_EQ(store()->getStringForKey("blank", "x"), "   ");
    EXPECT_TRUE(store()->hasKey("user_jubao_contact"));
    EXPECT_EQ(store()->getStringForKey("user_jubao_contact", "x"), "");

    // A deletion must reach the file too, or the reload would bring 12 back.
    store()->deleteValueForKey("savedItemNo");
    store()->reload();
    EXPECT_EQ(store()->getIntegerForKey("savedItemNo", 1), 1);
    auto dump = store()->dumpAsText();
    EXPECT_EQ(dump.at("isBaseMode"), "true");
    EXPECT_EQ(dump.count("savedItemNo"), 0u);
}

TEST_F(StoreTest, CorruptFileIsReportedOnceMovedAsideAndDefaultsApply) {
    store()->setIntegerForKey("appUseTime_new", 3);
    const std::string path = store()->getFilePath();
    // Three kinds of damage: a root that is never closed, bytes that are not XML, and well-formed
    // XML with the wrong root. The second needs its length, 2 control bytes plus 7 letters,
    // because its leading zero byte would end a C string at once.
    for (const std::string& bad : {std::string("<userDefault><int key=\"appUseTime_new\">3</int>"),  // cut short
                                  std::string("\x00\x01garbage", 9), std::string("<other/>")}) {
        SCOPED_TRACE(bad);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the store looks at it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        // Clears the copy left by the previous sample, so that the count of one below belongs to
        // this sample.
        for (auto& f : filesLike(".corrupt")) fs::remove(f);
        store()->reload();
        // Capturing can start after reload() because the file is read, and the damage reported,
        // only at the next access.
        testing::internal::CaptureStderr();
        EXPECT_EQ(store()->getIntegerForKey("appUseTime_new", 0), 0);
        // The second read must give the default again without a second message.
        EXPECT_EQ(store()->getIntegerForKey("appUseTime_new", 0), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("unreadable"), std::string::npos) << err;
        EXPECT_EQ(err.find("unreadable"), err.rfind("unreadable")) << "reported once: " << err;
        ASSERT_EQ(filesLike(".corrupt").size(), 1u);
        std::ifstream aside(filesLike(".corrupt")[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), bad) << "kept as it was";
        // The store goes on working on a fresh file.
        store()->setIntegerForKey("appUseTime_new", 1);
        store()->reload();
        EXPECT_EQ(store()->getIntegerForKey("appUseTime_new", 0), 1);
    }
}

TEST_F(StoreTest, UnwritableFolderKeepsValuesInMemory) {
    // Permission bits do not stop root, so each kind of user needs its own way to make writing
    // fail.
    if (geteuid() == 0) {
        // root writes through permission bits; a path under a regular file can never be a folder.
        FileUtils::getInstance()->setWritablePath(writeFile("plainfile", "x") + "/sub");
    } else {
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    }
    store()->reload();
    testing::internal::CaptureStderr();
    store()->setIntegerForKey("user_selectedd_percent", 50);
    store()->setStringForKey("user_id", "1735689600");
    const std::string err = testing::internal::GetCapturedStderr();
    // There is no reload before these reads: the values were never written, so memory is the only
    // place they exist.
    EXPECT_EQ(store()->getIntegerForKey("user_selectedd_percent", 80), 50);
    EXPECT_EQ(store()->getStringForKey("user_id"), "1735689600");
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    EXPECT_EQ(err.find("cannot write"), err.rfind("cannot write")) << "reported once: " << err;
}

// A child process sets increasing values and reports each one back once the set call has
// returned; it is killed at a random moment. The stored value must be the last one
// reported or the one being written, and the file must never be corrupt.
TEST_F(StoreTest, KillDuringWritesLeavesTheLastOrPreviousValue) {
    store()->setIntegerForKey("counter", 0);
    // Never set again, so any change to it would show that an interrupted write damaged a
    // neighbouring value.
    store()->setStringForKey("other", "kept");
    int base = 0;  // the value stored before each child starts
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            UserDefault* s = UserDefault::getInstance();
            // The child inherits the parent's memory through fork, so it reads the file afresh and
            // counts on from there: a stored 40 makes 41 its first value.
            s->reload();
            for (int i = s->getIntegerForKey("counter", -1) + 1;; ++i) {
                s->setIntegerForKey("counter", i);
                // Sent only after the set call has returned, so a number in the pipe stands for a
                // finished write. _exit leaves without running the exit handlers copied from the
                // parent.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
            }
        }
        // The parent must give up its own write end, or the read loop below would never see the
        // end of the pipe and would hang.
        close(fds[1]);
        // The delay grows from 3 ms in round 0 to 38 ms in round 5, so the kill lands at different
        // points of the writing.
        usleep(useconds_t(3000 + round * 7000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Starts at base in case the child dies before its first report.
        int last = base, v;
        while (read(fds[0], &v, sizeof v) == sizeof v) last = v;
        close(fds[0]);

        testing::internal::CaptureStderr();
        store()->reload();
        const int stored = store()->getIntegerForKey("counter", -1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // If 57 was the last number reported and the kill came during 58, the file may hold 57 or
        // 58. Anything lower means a confirmed write was lost.
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last confirmed " << last;
        EXPECT_EQ(store()->getStringForKey("other"), "kept");
        EXPECT_TRUE(filesLike(".corrupt").empty());
        // Takes the stored value, not the last reported one. With 58 stored and 57 reported, the
        // next child starts at 59, and judging it from 57 could reject a correct result.
        base = stored;
    }
}

TEST_F(ServicesTest, WritablePathFollowsXdgAndEndsWithSeparator) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string saved = fu->getWritablePath();
    const char* old = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", (dir() + "xdg").c_str(), 1);
    fu->setDataFolderName("plumtally");  // as the program hands it in at its start
    fu->setWritablePath("");  // forget, so the default is computed again
    EXPECT_EQ(fu->getWritablePath(), dir() + "xdg/plumtally/");
    EXPECT_TRUE(fs::is_directory(dir() + "xdg/plumtally"));
    fu->setDataFolderName("other");  // the folder is the app's name, not one of the engine's
    fu->setWritablePath("");
    EXPECT_EQ(fu->getWritablePath(), dir() + "xdg/other/");
    fu->setDataFolderName("plumtally");
    // A null pointer means the variable was not set, so it is removed again instead of being left
    // with a value.
    if (old) setenv("XDG_DATA_HOME", old, 1); else unsetenv("XDG_DATA_HOME");
    fu->setWritablePath(dir() + "custom");
    EXPECT_EQ(fu->getWritablePath(), dir() + "custom/");
    // Gives the shared FileUtils its earlier folder back, so later users do not write under this
    // test's paths.
    fu->setWritablePath(saved);
}

TEST_F(ServicesTest, FilesResolveThroughSearchPathsAndAbsolutePaths) {
    FileUtils* fu = FileUtils::getInstance();
    fs::create_directories(dir() + "pack/fonts");
    writeFile("pack/fonts/a.ttf", "font");
    // The first folder does not exist; the lookup has to pass over it and go on to the second.
    fu->setSearchPaths({dir() + "missing", dir() + "pack"});
    EXPECT_EQ(fu->fullPathForFilename("fonts/a.ttf"), dir() + "pack/fonts/a.ttf");
    EXPECT_EQ(fu->fullPathForFilename("fonts/none.ttf"), "");
    EXPECT_FALSE(fu->isFileExist("fonts")) << "a folder is not a file";
    EXPECT_TRUE(fu->isDirectoryExist("fonts"));
    EXPECT_EQ(fu->getStringFromFile("fonts/a.ttf"), "font");
    EXPECT_TRUE(fu->getDataFromFile("fonts/none.ttf").empty());
    // An absolute path is used as it stands, without the search paths.
    const std::string img = dir() + "image_1_2.png";
    EXPECT_TRUE(fu->writeStringToFile("png", img));
    EXPECT_TRUE(fu->isFileExist(img));
    EXPECT_TRUE(fu->removeFile(img));
    EXPECT_FALSE(fu->isFileExist(img));
    EXPECT_FALSE(fu->removeFile(img));
}

TEST_F(ServicesTest, RelativeFoldersStayValidWhenTheWorkingFolderChanges) {
    FileUtils* fu = FileUtils::getInstance();
    fs::create_directories(dir() + "pack");
    writeFile("pack/strings.plist", "x");
    const fs::path before = fs::current_path();
    fs::current_path(dir());
    fu->setSearchPaths({"pack"});
    // Going back before the lookup is the point of the test: "pack" must have been tied to the
    // folder that was current when it was set, not to the one current now.
    fs::current_path(before);
    EXPECT_EQ(fu->fullPathForFilename("strings.plist"), dir() + "pack/strings.plist");
}

TEST(PlistTest, ParsesEveryValueKind) {
    std::string error;
    PlistValue v = parsePlist(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>title</key><string>数字 &amp; 游戏</string>
  <key>empty</key><string/>
  <key>n</key><integer>-42</integer>
  <key>r</key><real>0.5</real>
  <key>yes</key><true/>
  <key>list</key><array><string>a</string><integer>1</integer><dict><key>k</key><false/></dict></array>
</dict></plist>)", &error);
    ASSERT_EQ(v.type, PlistValue::Type::DICT) << error;
    EXPECT_EQ(v.dict["title"].asString(), "数字 & 游戏");
    // An empty element is still a string, distinct from the NONE type that stands for no value.
    EXPECT_EQ(v.dict["empty"].type, PlistValue::Type::STRING);
    EXPECT_EQ(v.dict["n"].asString(), "-42");
    // 0.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(v.dict["r"].number, 0.5);
    EXPECT_EQ(v.dict["yes"].asString(), "true");
    ASSERT_EQ(v.dict["list"].array.size(), 3u);
    EXPECT_FALSE(v.dict["list"].array[2].dict["k"].boolean);
    EXPECT_EQ(v.dict["list"].asString(), "") << "containers have no text";
}

TEST(PlistTest, MalformedInputGivesNoValueAndAnError) {
    // Each sample must be refused as a whole, with no partial result. "12abc" is there because a
    // lenient number parser would stop at the letters and accept 12.
    const char* cases[] = {
        "",
        "<plist><dict><key>a</key><string>x</string>",     // truncated
        "<plist><dict><key>a</key></dict></plist>",        // key without value
        "<plist><dict><string>x</string></dict></plist>",  // value without key
        "<plist><dict><key>n</key><integer>12abc</integer></dict></plist>",
        "<plist><dict><key>a</key><blob/></dict></plist>",
    };
    for (const char* xml : cases) {
        std::string error;
        EXPECT_EQ(parsePlist(xml, &error).type, PlistValue::Type::NONE) << xml;
        EXPECT_FALSE(error.empty()) << xml;
    }
}

TEST_F(ServicesTest, TextTableGivesEmptyTextsForMissingKeysAndBadFiles) {
    Configuration* table = Configuration::getInstance();
    // The table is shared by the process, so texts loaded earlier must go first.
    table->clear();
    writeFile("strings.plist", "<plist><dict><key>yszc_title</key><string>隐私政策</string></dict></plist>");
    ASSERT_TRUE(table->loadConfigFile("strings.plist"));
    EXPECT_EQ(table->getString("yszc_title"), "隐私政策");
    testing::internal::CaptureStderr();
    EXPECT_EQ(table->getString("no_such_key"), "");
    EXPECT_EQ(table->getString("no_such_key"), "");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no_such_key"), std::string::npos);
    EXPECT_EQ(err.find("no_such_key"), err.rfind("no_such_key")) << "logged once: " << err;

    // Without this the title loaded above would still be there, and the last lookup could not show
    // that the broken file added nothing.
    table->clear();
    writeFile("broken.plist", "<plist><dict><key>yszc_title</key><string>隐私");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(table->loadConfigFile("broken.plist"));
    EXPECT_FALSE(table->loadConfigFile("absent.plist"));
    // Ends the capture and drops its text; the messages for these two failures are not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(table->getString("yszc_title"), "");
    table->clear();
}

}  // namespace
