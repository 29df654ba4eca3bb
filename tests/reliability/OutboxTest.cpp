// Form posts through the outbox against a real HTTPS server: kept until a 2xx, sent again
// with a growing delay and after a restart, stopped by a withdrawal or a refusal (except
// the deletion requests), refused for an endpoint that is not https://.
#include <filesystem>

#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/Outbox.h"
#include "tests/personal/PersonalSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the real forms and counts what reaches the server and what stays on disk. The two setters
// are made public because the lambdas in the consent test call them through a plain OutboxTest
// reference, which protected access would not allow.
class OutboxTest : public PersonalFixture {
public:
    using AppFixture::setBool;
    using AppFixture::setInt;

protected:
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The order is unspecified, so take an element by index only when there is exactly
    // one.
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Outbox::get().folder(), ec)) out.push_back(e.path().string());
        return out;
    }
    // A failed ASSERT in here leaves only this helper; the calling test runs on.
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
        // The order matters: the reply must be in and its completion run before play time moves,
        // or a retry delay would not yet be counting. The second wait and frame do the same for
        // whatever was sent during the advance, so that callers can count at once.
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

// Queued while offline, then consent is withdrawn or refused: only the deletion request
// goes; the feedback waits until consent is given again.
TEST_F(OutboxTest, OnlyDeletionRequestsGoWithoutConsent) {
    struct Case {
        const char* what;
        std::function<void(OutboxTest&)> refuse;
    };
    const Case cases[] = {
        {"withdrawn", [](OutboxTest& t) { t.setInt("appUseTime_new", 0); }},
        {"basic mode", [](OutboxTest& t) { t.setBool("isBaseMode", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // Both rounds share one fixture, so files and recorded requests of the round before must
        // go first.
        fs::remove_all(Outbox::get().folder(), ec);
        server.clear();
        pointAt(closedEndpoint(), server.caFile());
        sendComment("feedback");
        sendDeletion();
        settleThenPlay(1);
        ASSERT_EQ(queued().size(), 2u);

        // Consent is taken away only after both posts are stored, and before the restart that
        // could send them.
        c.refuse(*this);
        pointAt(server.baseUrl(), server.caFile());
        restartApp();
        // Long enough for several retries, so feedback that was merely delayed would be noticed.
        settleThenPlay(30);
        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/app/delAccount.php");
        EXPECT_EQ(queued().size(), 1u) << "the feedback is kept";
        // Sets both values back, whichever the round changed, which also gives the next round its
        // consent.
        setInt("appUseTime_new", 3);
        setBool("isBaseMode", false);
        restartApp();
        settleThenPlay(2);
        // The server was not cleared in between: one deletion request from before plus the
        // feedback.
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

}  // namespace
