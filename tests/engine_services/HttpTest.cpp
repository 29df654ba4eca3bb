// The HTTP client against a real local HTTPS server: bodies byte for byte, verified TLS,
// errors and time-outs completed on the main thread without holding up the frame loop.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ServicesFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventLog.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "tests/support/HttpsTestServer.h"

using namespace eng;
using namespace eng::network;
using testsupport::HttpsTestServer;
using WallClock = std::chrono::steady_clock;

namespace {

// The tests send requests through the shared HttpClient to local servers and compare both ends:
// what the server received and what the callback reported. send() returns at once with a shared
// Outcome that the request's callback fills in later. That callback runs only when the scheduler
// works through its main-thread queue, so a test has to call pump() and check done before it reads
// the other fields. The last test stands outside the fixture, because it watches a whole process
// end.
struct Outcome {
    bool done = false;
    bool succeed = false;
    long code = 0;
    std::string data, error;
    std::thread::id thread;
};

class HttpTest : public ServicesTest {
protected:
    // The client outlives each test and keeps its settings, so both time-outs are set again here;
    // one test below lowers them to 2 s and 1 s and does not put them back.
    void SetUp() override {
        ServicesTest::SetUp();
        client()->setTimeoutForConnect(10);
        client()->setTimeoutForRead(30);
        client()->setSSLVerification(server.caFile());
        ASSERT_TRUE(server.isRunning());
    }
    void TearDown() override {
        // The file named in SetUp belongs to this fixture's server, which is destroyed right after
        // TearDown, so the shared client must not go on pointing to it.
        client()->setSSLVerification("");
        ServicesTest::TearDown();
    }
    HttpClient* client() { return HttpClient::getInstance(); }

    std::shared_ptr<Outcome> send(HttpRequest::Type type, const std::string& url, const std::string& body,
                                  std::vector<std::string> headers = {}) {
        auto outcome = std::make_shared<Outcome>();
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        // The length is passed explicitly, so a body with a NUL byte inside is not cut short
        // there.
        request->setRequestData(body.data(), body.size());
        request->setHeaders(headers);
        // The callback holds the Outcome by value through its shared pointer. A test that fails
        // and returns early therefore leaves no dangling reference behind for a late completion.
        // The response data is copied for the same reason: the test reads it after the callback
        // has returned.
        request->setResponseCallback([outcome](HttpRequest*, HttpResponse* r) {
            outcome->done = true;
            outcome->succeed = r->isSucceed();
            outcome->code = r->getResponseCode();
            outcome->data.assign(r->getResponseData().begin(), r->getResponseData().end());
            outcome->error = r->getErrorBuffer();
            outcome->thread = std::this_thread::get_id();
        });
        client()->send(request);
        request->release();  // the client keeps its own reference until the completion ran
        return outcome;
    }

    // Runs frames (main-thread queue) until the outcome is in; returns the real time taken
    // and the longest single frame.
    std::pair<double, double> pump(const Outcome& outcome, double maxSeconds) {
        const auto start = WallClock::now();
        double longest = 0;
        // Running out of time is not reported as a failure: the loop just ends, and the caller
        // must check done itself.
        while (!outcome.done && std::chrono::duration<double>(WallClock::now() - start).count() < maxSeconds) {
            const auto f = WallClock::now();
            Director::getInstance()->getScheduler()->update(0.025f);
            // Only the scheduler's update is timed, not the sleep after it, so the value shows
            // whether a completion or the client blocked the frame.
            longest = std::max(longest, std::chrono::duration<double>(WallClock::now() - f).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {std::chrono::duration<double>(WallClock::now() - start).count(), longest};
    }

    HttpsTestServer server;
};

TEST_F(HttpTest, BodyArrivesByteForByteAndCompletesOnTheMainThread) {
    std::string binary(200000, '\0');
    // As 131 is odd, the pattern passes through all 256 byte values before it repeats: 0, 131, 6,
    // 137 and so on. A byte that is lost, altered or treated as text would show.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = char(i * 131 % 256);
    // Form bodies as the app sends them, and a large binary one (the test server caps
    // url-encoded forms at 8 KB, so that one says what it is).
    const std::pair<std::string, std::string> bodies[] = {
        {"packge=com.vantor.plmtly&comment=a%26b%3Dc+%E4%BD%A0&userid=1735689600", ""},
        {std::string("nul\0inside\r\n", 12), ""},
        {"", ""},
        {binary, "Content-Type: application/octet-stream"},
    };
    // The second body is built with a length of 12, as a plain literal would end at its NUL after
    // three characters. The empty body checks that a POST without data still arrives and
    // completes.
    for (const auto& [body, type] : bodies) {
        SCOPED_TRACE(body.size());
        // The server and the log both start empty in each round, so the checks for exactly one
        // request and one event below hold for every body.
        server.clear();
        EventLog::instance().clear();
        std::vector<std::string> headers{"X-Trace: 7"};
        if (!type.empty()) headers.push_back(type);
        auto outcome = send(HttpRequest::Type::POST, server.baseUrl() + "/app/addComment.php", body, headers);
        EXPECT_FALSE(outcome->done) << "never completes inside send";
        ASSERT_TRUE(server.waitForRequests(1, 10));
        // Once the server has the request and the client is idle, the network part is over. No
        // frame has run since send(), so an Outcome already filled in here would mean that the
        // callback ran on another thread.
        ASSERT_TRUE(client()->waitIdle(10));
        EXPECT_FALSE(outcome->done) << "completion waits for the main thread";
        pump(*outcome, 5);
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->thread, std::this_thread::get_id());
        EXPECT_TRUE(outcome->succeed) << outcome->error;
        EXPECT_EQ(outcome->code, 200);
        EXPECT_EQ(outcome->data, "ok");

        auto got = server.requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, "/app/addComment.php");
        EXPECT_EQ(got[0].header("X-Trace"), "7");
        // Comparing inside EXPECT_TRUE keeps a failure readable: it prints the size that arrived
        // instead of 200,000 binary bytes.
        EXPECT_TRUE(got[0].body == body) << "body differs: " << got[0].body.size() << " bytes arrived";

        auto events = EventLog::instance().take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].category, "http");
        EXPECT_EQ(events[0].what, "POST " + server.baseUrl() + "/app/addComment.php " + std::to_string(body.size()) + " bytes");
    }
    EXPECT_EQ(client()->pendingCount(), 0u);
}

// A completion that never gets its frame (the director resets, the app ends) must still
// give back the request and the response it holds.
TEST_F(HttpTest, ACompletionDroppedUnrunReleasesItsRequest) {
    bool ran = false;
    auto* request = new HttpRequest();
    request->setUrl(server.baseUrl() + "/app/addComment.php");
    request->setRequestType(HttpRequest::Type::POST);
    request->setRequestData("a=1", 3);
    request->setResponseCallback([&ran](HttpRequest*, HttpResponse*) { ran = true; });
    client()->send(request);
    ASSERT_TRUE(server.waitForRequests(1, 10));
    ASSERT_TRUE(client()->waitIdle(10));
    // One reference is the test's own, kept by not releasing the request after send(), and the
    // other belongs to the completion. The count is read only after waitIdle(), when the client
    // has finished its work on the request.
    EXPECT_EQ(request->getReferenceCount(), 2u) << "the queued completion holds the request";

    // This destroys the queued completions without calling them, so whatever they hold has to be
    // given back by their destruction and not by the callback's code.
    Director::getInstance()->getScheduler()->clearMainThreadQueue();
    EXPECT_FALSE(ran);
    EXPECT_EQ(request->getReferenceCount(), 1u) << "only the test's own reference is left";
    // A dropped completion must also leave the pending count, or the client would seem busy for
    // good.
    EXPECT_EQ(client()->pendingCount(), 0u);
    request->release();
}

TEST_F(HttpTest, ErrorStatusIsNotASuccess) {
    server.setResponse(500, "broken");
    auto outcome = send(HttpRequest::Type::GET, server.baseUrl() + "/x?a=1", "");
    pump(*outcome, 10);
    ASSERT_TRUE(outcome->done);
    // A status of 500 is still a full answer, so code and body are delivered although the request
    // counts as failed. Without any answer the code is 0, as in the certificate test below.
    EXPECT_FALSE(outcome->succeed);
    EXPECT_EQ(outcome->code, 500);
    EXPECT_EQ(outcome->data, "broken");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query, "a=1");
}

// Every status arrives as it was sent; only a completed transfer below 400 is a success,
// and a redirect is not followed (one request reaches the server).
TEST_F(HttpTest, EachStatusIsReportedAsSentAndOnlyBelow400Succeeds) {
    for (int status : {200, 201, 204, 301, 302, 400, 404, 408, 429, 500, 503}) {
        SCOPED_TRACE(status);
        server.clear();
        server.setResponse(status, status == 204 ? "" : "reply");
        auto outcome = send(HttpRequest::Type::POST, server.baseUrl() + "/app/addComment.php", "a=1");
        pump(*outcome, 10);
        ASSERT_TRUE(outcome->done);
        EXPECT_EQ(outcome->code, status);
        EXPECT_EQ(outcome->succeed, status < 400);
        EXPECT_EQ(server.requests().size(), 1u);
    }
}

TEST_F(HttpTest, UntrustedCertificateIsRefused) {
    HttpsTestServer other;  // a certificate the client has not been told to trust
    // The second round matters as much as the first: it sets a valid certificate file, only not
    // the one for this server, so a client that merely checks that some file is set would fail
    // here.
    for (const std::string& ca : {std::string(""), server.caFile()}) {
        SCOPED_TRACE(ca.empty() ? "system bundle" : "another server's certificate");
        client()->setSSLVerification(ca);
        auto outcome = send(HttpRequest::Type::POST, other.baseUrl() + "/app/delAccount.php", "packge=x");
        pump(*outcome, 10);
        ASSERT_TRUE(outcome->done);
        EXPECT_FALSE(outcome->succeed);
        EXPECT_EQ(outcome->code, 0);
        EXPECT_FALSE(outcome->error.empty());
    }
    // The certificate is checked during the TLS handshake, before any HTTP data is sent, so the
    // refused POST must not show up on the server at all.
    EXPECT_TRUE(other.requests().empty()) << "nothing reached the server";
}

TEST_F(HttpTest, UnreachableAndSilentHostsCompleteWithAnErrorWithinTheTimeOut) {
    // Accepts connections but never answers: only the total time-out ends the request.
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still 0, so the system picks a free one; getsockname() below reads it
    // back and must therefore come after the bind.
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // No accept() is needed: the system completes the TCP connection from the backlog, and the
    // client then waits for a TLS reply that never comes.
    ASSERT_EQ(::listen(silent, 4), 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);

    client()->setTimeoutForConnect(2);
    client()->setTimeoutForRead(1);
    struct Case {
        const char* what;
        int port;
    } cases[] = {{"closed port", HttpsTestServer::closedPort()}, {"silent server", ntohs(addr.sin_port)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto outcome = send(HttpRequest::Type::POST, "https://127.0.0.1:" + std::to_string(c.port) + "/app/addJubao.php", "a=1");
        auto [seconds, longestFrame] = pump(*outcome, 10);
        ASSERT_TRUE(outcome->done);
        EXPECT_FALSE(outcome->succeed);
        EXPECT_FALSE(outcome->error.empty());
        // The limit is the 2 s for connecting plus the 1 s for reading, with half a second to
        // spare.
        EXPECT_LT(seconds, 3.5);
        EXPECT_LT(longestFrame, 0.1) << "the frame loop never waits for the network";
    }
    ::close(silent);
}

// A request still waiting on a server that never answers must not hold up or crash the
// end of the process: the worker is stopped and joined while static objects are torn down.
TEST(HttpExitTest, ProcessEndsPromptlyWithARequestInFlight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, not a fork of this one
    const auto start = WallClock::now();
    // The block runs in the child process, which has none of the fixture's settings. The 200 ms
    // give the request time to get under way before std::exit() destroys the static objects. A
    // crash during that teardown would end the child by a signal instead of code 0 and fail the
    // check.
    EXPECT_EXIT(
        {
            int silent = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof addr;
            ::bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            ::listen(silent, 4);
            ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
            auto* request = new HttpRequest();
            request->setUrl("https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/app/delAccount.php");
            request->setRequestType(HttpRequest::Type::POST);
            request->setRequestData("a=1", 3);
            HttpClient::getInstance()->send(request);
            request->release();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The measured time includes starting the child process and its 200 ms sleep, so the limit is
    // generous but still far below the time-out.
    EXPECT_LT(std::chrono::duration<double>(WallClock::now() - start).count(), 5.0) << "not held for the 30 s time-out";
}

}  // namespace
