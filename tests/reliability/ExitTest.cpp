// The real program, ended while a post is under way against a server that holds its
// reply: every way out stops the HTTP client in time (no crash, no hang), and what the
// server did not take stays in the outbox for the next start, also after a kill. A
// withdrawal killed half-way is finished by the next start, its request included.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "personal/AppPackage.h"
#include "tests/support/HttpsTestServer.h"
#include "ProgramProcess.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Process {
    pid_t pid = -1;
    int status = 0;
    double seconds = 0;
    bool finished = false;
    bool exitedCleanly() const { return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string describe() const {
        if (!finished) return "still running";
        if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
};

class ExitTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(data); }
    std::string steps(const std::string& name, const std::string& text) {
        const fs::path p = root / name;
        std::ofstream(p) << text;
        return p.string();
    }
    // Starts the program; `window` runs it with a real (off-screen) window instead of headless.
    Process start(const std::string& endpoint, const std::string& stepFile, bool window = false,
                  const ProgramEnv& more = {}) {
        std::vector<std::string> args = {"--data-dir", data.string()};
        if (!window) args.insert(args.end(), {"--headless", "--play", stepFile});
        ProgramEnv env = {{"PLUMTALLY_SERVICE_ENDPOINT", endpoint},
                          {"PLUMTALLY_CA_BUNDLE", server.caFile()},
                          {"SDL_VIDEODRIVER", "offscreen"},
                          {"SDL_AUDIODRIVER", "dummy"}};
        env.insert(more.begin(), more.end());
        Process run;
        began = Clock::now();
        run.pid = spawnProgram(args, env, (root / "stderr.txt").string(), true);
        return run;
    }
    // Waits up to `seconds` for the program to end; a program that hangs is killed.
    void finish(Process& run, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            if (waitpid(run.pid, &run.status, WNOHANG) == run.pid) {
                run.finished = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!run.finished) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &run.status, 0);
        }
        run.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    }
    Process play(const std::string& endpoint, const std::string& stepFile, double seconds = 60) {
        Process run = start(endpoint, stepFile);
        finish(run, seconds);
        return run;
    }
    size_t queued() {
        size_t n = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data / "outbox", ec)) n += e.path().extension() == ".post";
        return n;
    }
    // The service paths of the requests waiting in the outbox, in the order they were made.
    std::vector<std::string> queuedPaths() {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data / "outbox", ec))
            if (e.path().extension() == ".post") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        std::vector<std::string> out;
        for (const auto& f : files) {
            std::ifstream in(f);
            std::string header, path;
            std::getline(in, header);
            std::getline(in, path);
            out.push_back(path.rfind("path=", 0) == 0 ? path.substr(5) : path);
        }
        return out;
    }
    std::string closedEndpoint() {
        return "https://127.0.0.1:" + std::to_string(testsupport::HttpsTestServer::closedPort());
    }
    // Menu, personal centre, consent withdrawal, confirm, exit: the app ends 0.2 s later.
    // With `userId`, the store holds that user id first.
    std::string withdrawal(const std::string& userId = "") {
        return steps("withdraw.steps",
                     (userId.empty() ? "" : "set string user_id " + userId + "\n") +
                         "set int appUseTime_new 5\nwait 8\ntap 95 50\nwait 2\ntap 70 20\nwait 2\n"
                         "tap 35 10\nwait 0.5\ntap 50 22\nwait 1\n");
    }
    // Waits up to `seconds` for the program to stop itself (SIGSTOP); false when it ended
    // or kept running instead.
    bool stopped(Process& run, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < deadline) {
            const pid_t got = waitpid(run.pid, &run.status, WNOHANG | WUNTRACED);
            if (got == run.pid) {
                if (WIFSTOPPED(run.status)) return true;
                run.finished = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string fileText(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The withdrawals the host activity heard of, as the desktop stand-in records them.
    size_t hostToldWithdrawn() {
        std::ifstream in(data / "host_reports.log");
        size_t n = 0;
        for (std::string line; std::getline(in, line);) n += line.ends_with(" isUserAgreeYszc false");
        return n;
    }
    // Menu, personal centre, feedback, typed text, commit; then play on for `seconds`.
    std::string feedback(double seconds) {
        return steps("feedback.steps", "set int appUseTime_new 5\nwait 8\ntap 95 50\nwait 2\ntap 30 60\nwait 2\n"
                                       "tap 50 40\ntype kept words\ntap 35 10\nwait " +
                                           std::to_string(seconds) + "\n");
    }

    testsupport::HttpsTestServer server;
    TempFolder temp{"plumtally-exit"};
    fs::path root = temp.path, data = root / "data";
    Clock::time_point began;
};

TEST_F(ExitTest, WithdrawalWhileItsPostIsHeldEndsCleanlyAndTheRequestArrives) {
    server.setReplyDelay(1.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        server.clear();
        Process run = play(server.baseUrl(), withdrawal());
        EXPECT_TRUE(run.exitedCleanly()) << run.describe();
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(server.requests()[0].path, "/app/delAccount.php");
        EXPECT_EQ(queued(), 0u) << "the server took it before the end";
    }
}

// A reply held past the two seconds the end allows: the end does not wait for it, and the
// request is sent again at the next start.
TEST_F(ExitTest, AnEndThatCannotWaitForTheReplyKeepsTheRequestForTheNextStart) {
    server.setReplyDelay(6.0);
    Process run = play(server.baseUrl(), withdrawal());
    EXPECT_TRUE(run.exitedCleanly()) << run.describe();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(queued(), 1u);

    server.setReplyDelay(0);
    server.clear();
    run = play(server.baseUrl(), steps("idle.steps", "wait 3\n"));
    EXPECT_TRUE(run.exitedCleanly()) << run.describe();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(ExitTest, ARequestSurvivesAKillAndArrivesOnceTheServerIsReachable) {
    Process run = start(closedEndpoint(), feedback(100000));
    for (int i = 0; i < 3000 && queued() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(queued(), 1u) << "the feedback is on disk while the app runs";
    kill(run.pid, SIGKILL);
    finish(run, 10);
    ASSERT_TRUE(WIFSIGNALED(run.status));

    run = play(server.baseUrl(), steps("idle.steps", "wait 3\n"));
    EXPECT_TRUE(run.exitedCleanly()) << run.describe();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/app/addComment.php");
    EXPECT_NE(server.requests()[0].body.find("comment=kept+words"), std::string::npos) << server.requests()[0].body;
    EXPECT_EQ(queued(), 0u);
}

// The window backend: SIGTERM (and a closed window, which arrives the same way) while a post
// from the outbox is held by the server.
TEST_F(ExitTest, SigtermWhileAPostIsHeldEndsTheWindowCleanly) {
    Process queuedRun = play(closedEndpoint(), feedback(1));
    ASSERT_TRUE(queuedRun.exitedCleanly()) << queuedRun.describe();
    ASSERT_EQ(queued(), 1u);

    server.setReplyDelay(1.0);
    Process run = start(server.baseUrl(), "", true);
    ASSERT_TRUE(server.waitForRequests(1, 30)) << "the waiting post goes out at the start";
    kill(run.pid, SIGTERM);
    finish(run, 10);
    EXPECT_TRUE(run.exitedCleanly()) << run.describe();
    EXPECT_EQ(queued(), 0u);
}

// Killed as soon as the withdrawal has begun (its marker is on disk), while thousands of
// saved report pictures are still to be deleted: the next start finishes the work before
// anything is sent.
TEST_F(ExitTest, AWithdrawalCutShortByAKillIsFinishedAtTheNextStart) {
    Process queuedRun = play(closedEndpoint(), feedback(1));
    ASSERT_TRUE(queuedRun.exitedCleanly()) << queuedRun.describe();
    ASSERT_EQ(queued(), 1u);
    auto seed = [&](const std::string& name) { std::ofstream(data / name) << "x"; };
    for (int i = 1; i <= 30000; ++i) seed("parent_report_" + std::to_string(i) + ".png");
    seed("activity.db3.damaged");
    seed("image_1_1.png");
    const fs::path marker = data / "withdrawal.pending";

    Process run = start(closedEndpoint(), withdrawal());
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!fs::exists(marker) && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(100));
    kill(run.pid, SIGKILL);
    finish(run, 10);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.describe();
    ASSERT_TRUE(fs::exists(marker)) << "killed before the withdrawal was over";
    ASSERT_TRUE(fs::exists(data / "parent_report_30000.png") || fs::exists(data / "parent_report_1.png"));

    run = play(server.baseUrl(), steps("idle.steps", "wait 3\n"));
    EXPECT_TRUE(run.exitedCleanly()) << run.describe();
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(queued(), 0u) << "the waiting feedback is deleted";
    size_t pictures = 0;
    for (const auto& e : fs::directory_iterator(data))
        pictures += e.path().filename().string().rfind("parent_report_", 0) == 0;
    EXPECT_EQ(pictures, 0u);
    EXPECT_FALSE(fs::exists(data / "activity.db3.damaged"));
    EXPECT_TRUE(fs::exists(data / "image_1_1.png")) << "the tracings stay";
    for (const auto& r : server.requests()) EXPECT_EQ(r.path, "/app/delAccount.php");
}

// Killed at a chosen point of a withdrawal (the program stops itself there, so the kill
// lands exactly): right after its marker is on disk, before the request is queued or the
// host told; or once both are done. Either way the next start finishes the deletion with
// the withdrawal's request kept in the outbox and the host told once, and the service
// receives that request exactly once: the waiting feedback never.
TEST_F(ExitTest, AWithdrawalKilledBeforeOrAfterQueueingItsRequestDeliversItOnce) {
    const struct {
        const char* stage;
        size_t queuedAtTheKill;  // the feedback, and the withdrawal's request once it is queued
        size_t toldAtTheKill;
    } cases[] = {{"begun", 1, 0}, {"requested", 2, 1}};
    const std::string userId = "1735689600";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::create_directories(data);
        server.clear();
        Process queuedRun = play(closedEndpoint(), feedback(1));
        ASSERT_TRUE(queuedRun.exitedCleanly()) << queuedRun.describe();
        ASSERT_EQ(queued(), 1u);
        std::ofstream(data / "parent_report_1.png") << "x";
        const fs::path marker = data / "withdrawal.pending";

        Process run = start(closedEndpoint(), withdrawal(userId), false, {{"PLUMTALLY_WITHDRAWAL_STOP", c.stage}});
        const bool atThePoint = stopped(run, 60);
        if (!run.finished) {  // stopped there, or still running after the wait
            kill(run.pid, SIGKILL);
            finish(run, 10);
        }
        ASSERT_TRUE(atThePoint) << run.describe();
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.describe();
        EXPECT_EQ(fileText(marker), std::string(c.stage) + "\n");
        EXPECT_EQ(queued(), c.queuedAtTheKill);
        EXPECT_EQ(hostToldWithdrawn(), c.toldAtTheKill);
        EXPECT_TRUE(fs::exists(data / "parent_report_1.png")) << "killed before the deletion";

        // A start that cannot reach the service: the request waits in the outbox, kept by
        // the deletion of what consent covered.
        run = play(closedEndpoint(), steps("idle.steps", "wait 3\n"));
        EXPECT_TRUE(run.exitedCleanly()) << run.describe();
        EXPECT_FALSE(fs::exists(marker));
        EXPECT_EQ(queuedPaths(), std::vector<std::string>{"/app/delAccount.php"});
        EXPECT_EQ(hostToldWithdrawn(), 1u);
        EXPECT_FALSE(fs::exists(data / "parent_report_1.png"));

        run = play(server.baseUrl(), steps("idle.steps", "wait 3\n"));
        EXPECT_TRUE(run.exitedCleanly()) << run.describe();
        const auto got = server.requests();
        ASSERT_EQ(got.size(), 1u) << "the withdrawal's request, once; the feedback never";
        EXPECT_EQ(got[0].path, "/app/delAccount.php");
        EXPECT_EQ(got[0].body, "packge=" + std::string(kAppPackage) + "&userid=" + userId);
        EXPECT_EQ(queued(), 0u);
        EXPECT_EQ(hostToldWithdrawn(), 1u);
    }
}

}  // namespace
