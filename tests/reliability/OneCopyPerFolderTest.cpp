// Two copies of the real program on one data folder: the first holds the folder, a second
// start of any kind ends with one line (in a window: a kind message until it is closed)
// and leaves every file exactly as it was; a first copy killed outright frees the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "ProgramProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_symlink()) {
            files[name] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            files[name] = "(folder)";
        }
    }
    return files;
}

class OneCopyPerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(data);
        std::ofstream(root / "menu.steps") << "wait 1\nscreen\n";
    }
    ProgramProcess run(std::vector<std::string> args, const std::string& errName) {
        args.insert(args.end(), {"--data-dir", data.string()});
        return ProgramProcess::start(args, env, (root / errName).string());
    }
    std::vector<std::string> headless() { return {"--headless", "--play", (root / "menu.steps").string()}; }

    TempFolder temp{"plumtally-lock"};
    fs::path root = temp.path, data = root / "data";
    ProgramProcess::Env env = {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
};

TEST_F(OneCopyPerFolder, ASecondStartLeavesTheFolderAloneAndAKilledFirstFreesIt) {
    ProgramProcess first = run({}, "first.txt");  // a window, on real time
    for (int i = 0; i < 1000; ++i) {
        std::ifstream store(data / "UserDefault.xml");
        if (std::string(std::istreambuf_iterator<char>(store), {}).find("user_id") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_FALSE(first.wait(0)) << first.stderrText();
    // Held still, so that whatever changes in the folder now is the second copy's doing.
    first.signal(SIGSTOP);
    const auto before = snapshot(data);
    ASSERT_TRUE(before.count("UserDefault.xml"));

    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool window;
    };
    const Case cases[] = {
        {"headless", headless(), false},
        {"printing the store", {"--print-store"}, false},
        {"a window", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramProcess second = run(c.args, std::string("second-") + c.name + ".txt");
        if (c.window) {
            EXPECT_FALSE(second.wait(2)) << "the message stays until the window is closed";
            second.signal(SIGTERM);  // what closing the window delivers
        }
        ASSERT_TRUE(second.wait(20)) << "the second copy ends";
        EXPECT_EQ(second.exitCode(), 1);
        const auto lines = second.stderrLines();
        ASSERT_EQ(lines.size(), 1u) << second.stderrText();
        EXPECT_NE(lines[0].find("the game is already open"), std::string::npos) << lines[0];
        EXPECT_EQ(snapshot(data), before) << "every file as it was";
    }

    first.signal(SIGCONT);
    first.signal(SIGKILL);
    ASSERT_TRUE(first.wait(10));
    ProgramProcess next = run(headless(), "next.txt");
    ASSERT_TRUE(next.wait(60));
    EXPECT_EQ(next.exitCode(), 0) << next.stderrText();
    EXPECT_EQ(next.stderrText().find("already open"), std::string::npos) << next.stderrText();
}

// A lock file that cannot be opened (a link placed at its name, never followed): one line
// says so and the game runs.
TEST_F(OneCopyPerFolder, AFolderThatCannotBeLockedIsSaidOnceAndUsed) {
    fs::create_directories(root / "elsewhere");
    fs::create_symlink(root / "elsewhere" / "file", data / "plumtally.lock");
    ProgramProcess p = run(headless(), "err.txt");
    ASSERT_TRUE(p.wait(60));
    EXPECT_EQ(p.exitCode(), 0) << p.stderrText();
    const auto lines = p.stderrLines();
    ASSERT_EQ(lines.size(), 1u) << p.stderrText();
    EXPECT_NE(lines[0].find("cannot lock the data folder"), std::string::npos) << lines[0];
    EXPECT_TRUE(fs::exists(data / "UserDefault.xml")) << "the run went on";
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "file")) << "nothing is made where the link points";
}

}  // namespace
