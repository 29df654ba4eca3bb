// The real program in a window on a real X server (Xvfb): the start-up that the other
// tests run on SDL's off-screen driver touches no display connection, so a fault in what
// happens around it (a child process sharing the connection, a check that opens and
// closes the display before the window) shows only here. Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "ProgramProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

const char* const kXvfb = "/usr/bin/Xvfb";

// An X server of the test's own, ended with the test. The server picks a display number
// no other server holds and writes it to a pipe (-displayfd): a number chosen here by
// looking for free sockets could be taken by another suite starting its own at the same
// moment.
struct XServer {
    pid_t pid = -1;
    std::string display;
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::string bin = kXvfb, displayFd = "-displayfd", fdArg = "3", screenArg = "-screen", screen = "0",
                    geometry = "1024x640x24", tcp = "-nolisten", tcpValue = "tcp";
        char* argv[] = {bin.data(),      displayFd.data(), fdArg.data(), screenArg.data(), screen.data(),
                        geometry.data(), tcp.data(),       tcpValue.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        // The read end goes first: it may itself be fd 3, which the write end then takes.
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
        if (fds[1] != 3) posix_spawn_file_actions_addclose(&fa, fds[1]);
        if (posix_spawn(&pid, kXvfb, &fa, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(fds[1]);
        // The number arrives once the server listens; the pipe ends without it if the
        // server could not start.
        std::string number;
        char c;
        while (pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display = ":" + number;
    }
    bool ready() const { return pid > 0 && !display.empty(); }
    ~XServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(RealDisplay, TheWindowOpensStaysAndEndsWhenAsked) {
    if (!fs::exists(kXvfb)) GTEST_SKIP() << "no Xvfb on this machine";
    TempFolder temp("plumtally-realdisplay");
    XServer x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    const fs::path data = temp.path / "data";
    fs::create_directories(data);
    struct Case {
        const char* name;
        std::optional<std::string> renderer;
    };
    // The machine's choice (a probe asks GL which renderer it has) and both forced ones.
    const Case cases[] = {{"chosen by the machine", std::nullopt}, {"software", "software"}, {"accelerated", "accelerated"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramProcess::Env env = {{"DISPLAY", x.display},
                                         {"WAYLAND_DISPLAY", std::nullopt},
                                         {"SDL_VIDEODRIVER", std::nullopt},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"PLUMTALLY_RENDERER", c.renderer}};
        ProgramProcess p = ProgramProcess::start({"--data-dir", data.string()}, env, (temp.path / "err.txt").string());
        ASSERT_GT(p.pid, 0);
        EXPECT_FALSE(p.wait(5)) << "the window went away by itself: " << p.stderrText();
        EXPECT_EQ(p.stderrText().find("X connection"), std::string::npos) << p.stderrText();
        p.signal(SIGTERM);  // what closing the window asks of the app
        ASSERT_TRUE(p.wait(15)) << "it does not end when asked";
        EXPECT_EQ(p.exitCode(), 0) << p.stderrText();
    }
}

}  // namespace
