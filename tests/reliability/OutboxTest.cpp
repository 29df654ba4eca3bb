// Form posts through the outbox against a real HTTPS server: kept until a 2xx, dropped on
// a refusal, sent again with a growing delay and after a restart (oldest first), held
// while consent is open (except the deletion requests), refused for an endpoint that is
// not https://; files that are not requests, a folder that cannot be written and a
// relaunch while a post waits for its reply.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/Outbox.h"
#include "tests/personal/PersonalSupport.h"

namespace fs = std::filesystem;

namespace {

class OutboxTest : public PersonalFixture {
public:
    using AppFixture::setBool;
    using AppFixture::setInt;

protected:
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Outbox::get().folder(), ec))
            if (e.is_regular_file()) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static void writeFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A request file as the outbox writes it.
    static std::string request(const std::string& path, const std::string& body) {
        return "plumtally outbox 1\npath=" + path + "\n\n" + body;
    }
    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    void sendComment(const std::string& text) {
        open(CommentSence::createScene);
        typeInto(form()->getContentBox(), text);
        tapNode(form()->getCommitButton());
        ASSERT_TRUE(form()->isDialogShown()) << "the sent dialog shows at once, whatever the network does";
    }
    void sendDeletion() {
        open(DelAccountSence::createScene);
        tapNode(form()->getCommitButton());
        ASSERT_TRUE(form()->isDialogShown());
    }
    // Lets the worker finish what it is sending, runs the completions, then `seconds` of play.
    void settleThenPlay(double seconds) {
        eng::network::HttpClient::getInstance()->waitIdle(10);
        driver().frame();
        driver().advance(seconds);
        eng::network::HttpClient::getInstance()->waitIdle(10);
        driver().frame();
    }
    static std::string closedEndpoint() {
        return "https://127.0.0.1:" + std::to_string(testsupport::HttpsTestServer::closedPort());
    }
};

TEST_F(OutboxTest, ARefusedRequestIsKeptAndSentAgainAfterADoublingDelay) {
    server.setResponse(503, "busy");
    sendComment("hello");
    ASSERT_EQ(received(1).size(), 1u);
    EXPECT_EQ(queued().size(), 1u) << "a 5xx does not take the request";

    // Retries 5, 10 and 20 s after each failure (to the outbox's one-second tick).
    const std::vector<std::pair<double, size_t>> steps = {{3.5, 1}, {3, 2}, {8, 2}, {4, 3}, {17, 3}};
    // Play time adds up to 3.5, 6.5, 14.5, 18.5 and 35.5 s. The first retry falls between 3.5 and
    // 6.5, the second between 14.5 and 18.5, which a fixed delay of 5 s would not give. The third
    // is still to come after the last step.
    for (const auto& [seconds, expected] : steps) {
        settleThenPlay(seconds);
        EXPECT_EQ(server.requests().size(), expected) << "after " << seconds << " s more";
    }
    // Set before the third retry is due, so that the fourth request is the first to be accepted.
    server.setResponse(200, "ok");
    settleThenPlay(5);
    auto requests = received(4);
    ASSERT_EQ(requests.size(), 4u);
    for (const auto& r : requests) EXPECT_EQ(r.body, requests[0].body) << "the body is sent as it was";
    EXPECT_TRUE(queued().empty()) << "a 2xx removes it";
    // Longer than the 40 s that the next doubled delay would take, so a request wrongly kept would
    // show up.
    settleThenPlay(60);
    EXPECT_EQ(server.requests().size(), 4u) << "nothing after it was taken";
}

TEST_F(OutboxTest, ARequestMadeWithoutNetworkArrivesAfterARestart) {
    pointAt(closedEndpoint(), server.caFile());
    sendComment("sent while offline");
    settleThenPlay(1);
    ASSERT_EQ(queued().size(), 1u);
    const std::string stored = eng::FileUtils::getInstance()->getStringFromFile(queued()[0]);
    EXPECT_NE(stored.find("comment=sent+while+offline"), std::string::npos);

    // The address is changed before the restart, so the new run finds a reachable server when it
    // looks at the stored post.
    pointAt(server.baseUrl(), server.caFile());
    restartApp();
    auto requests = received(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/app/addComment.php");
    EXPECT_NE(requests[0].body.find("comment=sent+while+offline"), std::string::npos);
    settleThenPlay(1);
    EXPECT_TRUE(queued().empty());
}

// Queued while offline, then consent is asked again or refused: only the deletion request
// goes; the feedback waits until consent is given again.
TEST_F(OutboxTest, OnlyDeletionRequestsGoWithoutConsent) {
    struct Case {
        const char* what;
        std::function<void(OutboxTest&)> refuse;
    };
    const Case cases[] = {
        {"asked again", [](OutboxTest& t) { t.setInt("appUseTime_new", 0); }},
        {"basic mode", [](OutboxTest& t) { t.setBool("isBaseMode", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(Outbox::get().folder(), ec);
        server.clear();
        pointAt(closedEndpoint(), server.caFile());
        sendComment("feedback");
        sendDeletion();
        settleThenPlay(1);
        ASSERT_EQ(queued().size(), 2u);

        c.refuse(*this);
        pointAt(server.baseUrl(), server.caFile());
        restartApp();
        settleThenPlay(30);
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/app/delAccount.php");
        EXPECT_EQ(queued().size(), 1u) << "the feedback is kept";
        setInt("appUseTime_new", 3);
        setBool("isBaseMode", false);
        restartApp();
        settleThenPlay(2);
        EXPECT_EQ(server.requests().size(), 2u) << "consent given again: the feedback goes";
        EXPECT_TRUE(queued().empty());
    }
}

TEST_F(OutboxTest, AnEndpointThatIsNotHttpsIsRefusedAndNothingIsSent) {
    pointAt("http://127.0.0.1:" + std::to_string(server.port()), server.caFile());
    testing::internal::CaptureStderr();
    sendComment("in the clear?");
    settleThenPlay(30);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(server.requests().empty());
    // Plain HTTP cannot complete a TLS handshake, so the server's empty list alone would not prove
    // that nothing was tried; the app's own log is checked too.
    for (const auto& e : driver().takeLog()) EXPECT_NE(e.category, "http") << e.what;
    EXPECT_NE(err.find("not https://"), std::string::npos) << err;
    // First and last position are equal only if the text occurs once; the line above rules out
    // that it is absent.
    EXPECT_EQ(err.find("not https://"), err.rfind("not https://")) << "one line, however often it is retried: " << err;
    EXPECT_EQ(queued().size(), 1u) << "kept for a run with a sound setting";
}

// What each answer of the service means, as the service and the disk see it: taken
// (removed, not sent again), refused (removed, not sent again, one line without the
// text), or sent again later (kept).
TEST_F(OutboxTest, EachReplyIsTakenRefusedOrSentAgain) {
    enum Outcome { Taken, Refused, Again };
    struct Case {
        int status;  // 0: nothing listens
        Outcome outcome;
    };
    const Case cases[] = {{200, Taken},   {201, Taken},   {204, Taken}, {301, Refused}, {302, Refused},
                          {400, Refused}, {404, Refused}, {408, Again}, {429, Again},   {500, Again},
                          {503, Again},   {0, Again}};
    startToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        std::error_code ec;
        fs::remove_all(Outbox::get().folder(), ec);
        restartApp();
        atMenuOnce = true;
        server.clear();
        server.setResponse(c.status ? c.status : 200, c.status == 204 ? "" : "reply");
        pointAt(c.status ? server.baseUrl() : closedEndpoint(), server.caFile());
        testing::internal::CaptureStderr();
        sendComment("private words");
        settleThenPlay(1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(server.requests().size(), c.status ? 1u : 0u);
        EXPECT_EQ(queued().size(), c.outcome == Again ? 1u : 0u);
        EXPECT_EQ(err.find("private"), std::string::npos) << "no typed text in a log: " << err;
        EXPECT_EQ(count(err, "service refused"), c.outcome == Refused ? 1u : 0u) << err;

        settleThenPlay(30);
        if (c.status) {
            if (c.outcome == Again)
                EXPECT_GT(server.requests().size(), 1u) << "sent again after a delay";
            else
                EXPECT_EQ(server.requests().size(), 1u) << "never sent again";
        }
        restartApp();
        settleThenPlay(2);
        if (c.status && c.outcome != Again) {
            EXPECT_EQ(server.requests().size(), 1u) << "nor at the next start";
        }
    }
}

// Requests made offline go out in the order they were made, also when the clock was set
// back between two of them; a temporary file a kill left behind is removed, never sent.
TEST_F(OutboxTest, WaitingRequestsGoOutOldestFirstAfterARestart) {
    pointAt(closedEndpoint(), server.caFile());
    startToMenu();
    atMenuOnce = true;
    fs::create_directories(Outbox::get().folder());
    // Made a day ahead of this machine's clock, before it was set back.
    const long long ahead = static_cast<long long>(std::time(nullptr)) + 86400;
    char name[64];
    std::snprintf(name, sizeof name, "%012lld-000001.post", ahead);
    writeFile(Outbox::get().folder() + name, request("/app/addComment.php", "comment=zero"));
    writeFile(Outbox::get().folder() + "000000000001-000001.post.tmp", request("/app/addComment.php", "comment=torn"));
    restartApp();  // the run after the one that made it
    for (const char* text : {"one", "two", "three"}) sendComment(text);
    settleThenPlay(1);

    pointAt(server.baseUrl(), server.caFile());
    restartApp();
    const auto requests = received(4);
    ASSERT_EQ(requests.size(), 4u);
    const char* order[] = {"comment=zero", "comment=one", "comment=two", "comment=three"};
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(requests[i].body.find(order[i]), std::string::npos) << i << ": " << requests[i].body;
    settleThenPlay(30);
    EXPECT_EQ(server.requests().size(), 4u) << "the torn one is never sent";
    EXPECT_TRUE(queued().empty());
}

// 10,000 damaged files and one far too large: each is set aside once, one line for each
// cause, and the real request among them still goes.
TEST_F(OutboxTest, FilesThatAreNotRequestsAreSetAsideOnceWithOneLinePerCause) {
    startToMenu();
    const std::string folder = Outbox::get().folder();
    fs::create_directories(folder);
    for (int i = 0; i < 10000; ++i) writeFile(folder + "garbage-" + std::to_string(i) + ".post", "not a request\n");
    const std::string large = folder + "large.post";
    writeFile(large, request("/app/addComment.php", "comment=large"));
    fs::resize_file(large, Outbox::kMaxFileBytes + 1);
    writeFile(folder + "000000000002-000001.post", request("/app/addComment.php", "comment=real"));

    testing::internal::CaptureStderr();
    restartApp();
    auto requests = received(1);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, "comment=real");
    EXPECT_EQ(count(err, "outbox:"), 2u) << err;
    EXPECT_NE(err.find("10000 files are not requests"), std::string::npos) << err;
    EXPECT_NE(err.find("1 files are larger"), std::string::npos) << err;
    settleThenPlay(1);
    EXPECT_TRUE(queued().empty());
    size_t aside = 0;
    for (const auto& e : fs::directory_iterator(folder + "aside")) aside += e.is_regular_file();
    EXPECT_EQ(aside, 10001u) << "set aside, not deleted";

    testing::internal::CaptureStderr();
    restartApp();
    settleThenPlay(5);
    err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(err, "outbox:"), 0u) << "not read again: " << err;
    EXPECT_EQ(server.requests().size(), 1u);
}

namespace {
// Makes a folder one that cannot be written, for root too (the immutable flag) or, where
// that flag cannot be set, by its permissions; undone when it goes.
struct UnwritableFolder {
    std::string path;
    bool immutable = false;
    explicit UnwritableFolder(const std::string& p) : path(p) {
        if (setFlag(true)) immutable = true;
        else fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
    }
    ~UnwritableFolder() {
        if (immutable) setFlag(false);
        else fs::permissions(path, fs::perms::owner_all);
    }
    bool setFlag(bool on) const {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    bool holds() const {
        const std::string probe = path + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
};
}  // namespace

// Nothing could be removed once delivered, so nothing waiting is sent (it would go again
// at every start); a form of that run is sent once, directly, and says so when it fails.
TEST_F(OutboxTest, AFolderThatCannotBeWrittenSendsNothingItCouldNotRemove) {
    pointAt(closedEndpoint(), server.caFile());
    sendComment("waiting");
    settleThenPlay(1);
    ASSERT_EQ(queued().size(), 1u);
    UnwritableFolder locked(Outbox::get().folder());
    if (!locked.holds()) GTEST_SKIP() << "this user can write any folder";

    pointAt(server.baseUrl(), server.caFile());
    testing::internal::CaptureStderr();
    restartApp();
    atMenuOnce = true;
    settleThenPlay(30);
    server.setResponse(500, "down");
    sendComment("direct");
    auto requests = received(1);
    settleThenPlay(60);
    driver().advance(0.2);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(server.requests().size(), 1u) << "only the new form, once";
    EXPECT_NE(server.requests()[0].body.find("comment=direct"), std::string::npos);
    EXPECT_EQ(count(err, "cannot be written"), 1u) << err;
    EXPECT_EQ(count(err, "sent once, directly"), 1u) << err;
    EXPECT_EQ(form()->getDeliveryLabel()->getString(), eng::Configuration::getInstance()->getString("form_delivery_failed"));
    EXPECT_EQ(queued().size(), 1u) << "the waiting one is left as it was";
}

// The app's own restart while a post waits for its reply: the post is not sent again.
TEST_F(OutboxTest, ARelaunchDoesNotSendARequestStillWaitingForItsReply) {
    server.setReplyDelay(3.0);
    sendComment("once");
    ASSERT_TRUE(server.waitForRequests(1, 10));
    restartApp();
    settleThenPlay(10);
    restartApp();
    settleThenPlay(10);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(queued().empty());
}

// The line under the sent dialog: saved on this device while the service has not taken
// the message, gone once it has, "could not be delivered" when it refuses it.
TEST_F(OutboxTest, TheSentDialogSaysWhereTheMessageIs) {
    pointAt(closedEndpoint(), server.caFile());
    sendComment("offline");
    const std::string waiting = eng::Configuration::getInstance()->getString("form_delivery_waiting");
    const std::string failed = eng::Configuration::getInstance()->getString("form_delivery_failed");
    settleThenPlay(1);
    eng::Label* line = form()->getDeliveryLabel();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->getString(), waiting);
    EXPECT_FALSE(waiting.empty());

    pointAt(server.baseUrl(), server.caFile());
    settleThenPlay(6);
    ASSERT_EQ(server.requests().size(), 1u) << "the retry reached the service";
    driver().advance(0.2);
    EXPECT_FALSE(line->isVisible()) << line->getString();

    server.setResponse(400, "no");
    sendComment("refused");
    settleThenPlay(1);
    driver().advance(0.2);
    line = form()->getDeliveryLabel();
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->getString(), failed);
    EXPECT_FALSE(failed.empty());
}

}  // namespace
