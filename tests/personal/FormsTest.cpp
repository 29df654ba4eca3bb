// The five forms and the withdrawal request against a real HTTPS server on 127.0.0.1:
// path and exact body bytes, stored keys, the commit button's rule, the sent dialog,
// and what happens when the server cannot be reached or is not trusted.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "PersonalSupport.h"
#include "common/GameUtil.h"
#include "personal/AccountUpdateSence.h"
#include "personal/AccountUpdateTsjbSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/FormRequest.h"
#include "personal/JubaoSence.h"
#include "personal/MySence.h"

using Factory = std::function<eng::Scene*()>;

// Adds the commit step shared by these tests. PersonalFixture's constructor has already pointed
// the app at `server`, so a test that never calls pointAt() posts there.
class FormsTest : public PersonalFixture {
protected:
    // Read afresh on each call, because the id is made on the way to the menu. Before the first
    // open() it may still be the empty default.
    std::string userId() { return eng::UserDefault::getInstance()->getStringForKey("user_id", ""); }
    // Opens the form, types `text` into the content box (if any) and commits.
    void send(const Factory& make, const std::string& text) {
        open(make);
        if (!text.empty()) typeInto(form()->getContentBox(), text);
        // A failed ASSERT here returns from send() alone, not from the test, so callers still
        // check the request count themselves before they index into the list.
        ASSERT_TRUE(form()->getCommitButton()->isEnabled());
        tapNode(form()->getCommitButton());
        EXPECT_TRUE(form()->isDialogShown()) << "the sent dialog shows at once";
    }
};

TEST(FormEncoding, ValuesAreEncodedAsAUrlencodedForm) {
    // A space becomes "+", so a real plus has to become %2B to stay distinct. Text outside ASCII
    // is escaped byte by byte from its UTF-8 form, and "~" is escaped while "*-._" pass unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc"},
        {"a b", "a+b"},
        {"a&b=c+d%e", "a%26b%3Dc%2Bd%25e"},
        {"line1\nline2", "line1%0Aline2"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "%E4%BD%A0%E5%A5%BD"},  // 你好
        {"\xF0\x9F\x8D\x91", "%F0%9F%8D%91"},                // an emoji
        {"*-._~!'()", "*-._%7E%21%27%28%29"},
        {"", ""},
    };
    for (auto [value, encoded] : cases) EXPECT_EQ(formpost::urlEncode(value), encoded) << value;
    // The separators stay raw and the values are escaped, so "x=1&y" arrives as x%3D1%26y and
    // cannot be read as a further field. An empty value keeps its "userid=".
    EXPECT_EQ(formpost::body({{"packge", "com.vantor.plmtly"}, {"comment", "x=1&y"}, {"userid", ""}}),
              "packge=com.vantor.plmtly&comment=x%3D1%26y&userid=");
}

TEST_F(FormsTest, FeedbackArrivesAsOneValueWhateverItHolds) {
    struct Case {
        const char* what;
        std::string typed, encoded;
    };
    // The reserved case types something that looks like a second comment field. Its "&" and "="
    // must arrive as %26 and %3D, and a typed "%20" as %2520, so that decoding gives back the
    // typed characters.
    const Case cases[] = {
        {"plain", "abc", "abc"},
        {"Chinese", "\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2\xE6\x95\xB0\xE5\xAD\x97", "%E6%88%91%E5%96%9C%E6%AC%A2%E6%95%B0%E5%AD%97"},
        {"multi-line", "first line\nsecond line", "first+line%0Asecond+line"},
        {"reserved", "a&comment=b+c=d%20 \xF0\x9F\x98\x80", "a%26comment%3Db%2Bc%3Dd%2520+%F0%9F%98%80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // received() returns the server's whole list, so the count of one below holds in later
        // rounds only if the earlier requests are dropped first.
        server.clear();
        testing::internal::CaptureStderr();
        send(CommentSence::createScene, c.typed);
        auto requests = received(1);
        // Taken after received() has waited for the client to go idle, so output from the worker
        // during the post is included. It also comes before the first ASSERT, which could
        // otherwise leave the test with the capture still running.
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "POST");
        EXPECT_EQ(requests[0].path, "/app/addComment.php");
        // userId() is called after send(), whose first open() passes the menu where the id is
        // made. The whole body is compared, so field order counts too.
        EXPECT_EQ(requests[0].body, "packge=com.vantor.plmtly&comment=" + c.encoded + "&userid=" + userId());
        // The store keeps the text as typed; escaping applies to the request body alone.
        EXPECT_EQ(driver().store()["user_comment"], c.typed);
        // The typed words never reach a log.
        EXPECT_EQ(err.find(c.typed), std::string::npos);
        for (const auto& e : driver().takeLog()) EXPECT_EQ(e.what.find(c.encoded), std::string::npos) << e.what;
    }
}

TEST_F(FormsTest, EveryRequestHasItsPathBodyAndStoredKeys) {
    // Run by hand instead of through open(), because the expected bodies in the table below
    // contain the user id and are built before any form opens. Setting atMenuOnce keeps open()
    // from starting the app again.
    startToMenu();
    atMenuOnce = true;
    // Gives the complaint case a contact to drop: with nothing stored beforehand, an empty contact
    // in its body and store would prove nothing.
    setString("user_jubao_contact", "tel 123&4");
    const std::string id = userId();
    ASSERT_FALSE(id.empty());
    // `typed` goes in after whatever text the form already shows, so stored "kept" plus " fixed"
    // is sent as kept+fixed. A null `make` selects the separate branch in the loop.
    struct Case {
        const char* what;
        Factory make;
        std::string typed, path, body;
        std::map<std::string, std::string> stored;
    };
    // The order matters. The complaint case empties the contact, the corrected complaint stores
    // "old!" and sets the contact again, and deletion comes last so that it has filled keys to
    // clear.
    const Case cases[] = {
        {"corrected feedback, typed after the stored text", AccountUpdateSence::createScene, " fixed",
         "/app/accountUpdate.php", "packge=com.vantor.plmtly&comment=kept+fixed&userid=" + id,
         {{"user_comment", "kept fixed"}}},
        {"complaint: contact hidden and sent empty", JubaoSence::createScene, "bad ad", "/app/addJubao.php",
         "packge=com.vantor.plmtly&comment=bad+ad&userid=" + id + "&contact=",
         {{"user_jubao_content", "bad ad"}, {"user_jubao_contact", ""}}},
        {"corrected complaint resends the stored contact", nullptr, "", "", "", {}},
        {"account deletion", DelAccountSence::createScene, "", "/app/delAccount.php",
         "packge=com.vantor.plmtly&userid=" + id,
         {{"user_comment", ""}, {"user_jubao_content", ""}, {"user_jubao_contact", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.make) {
            // A stored complaint and contact, corrected: the contact goes out again.
            setString("user_jubao_content", "old");
            // The complaint case before this one left the contact empty, so it is stored again. It
            // must go out escaped, "tel 123&4" as tel+123%264.
            setString("user_jubao_contact", "tel 123&4");
            server.clear();
            send(AccountUpdateTsjbSence::createScene, "!");
            auto requests = received(1);
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].path, "/app/accountUpdateTsjb.php");
            EXPECT_EQ(requests[0].body, "packge=com.vantor.plmtly&comment=old%21&userid=" + id + "&contact=tel+123%264");
            EXPECT_EQ(driver().store()["user_jubao_content"], "old!");
            continue;
        }
        // Set before the form opens: the corrected feedback form shows it as its starting text,
        // and the deletion case needs a comment that can be seen to vanish.
        setString("user_comment", "kept");
        server.clear();
        send(c.make, c.typed);
        auto requests = received(1);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, c.path);
        EXPECT_EQ(requests[0].body, c.body);
        auto store = driver().store();
        for (const auto& [key, value] : c.stored) EXPECT_EQ(store[key], value) << key;
    }

    // Withdrawal sends the same deletion body and stores nothing of the forms.
    setString("user_comment", "still here");
    server.clear();
    // This screen is reached through its own layer and confirm button rather than form() and a
    // commit button, so send() does not fit. The comment stored above shows the contrast with the
    // deletion form, which empties that key.
    open(CheHuiYszcSence::createScene);
    tapNode(layer<CheHuiYszcSence>()->getConfirmButton());
    auto requests = received(1);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/app/delAccount.php");
    EXPECT_EQ(requests[0].body, "packge=com.vantor.plmtly&userid=" + id);
    EXPECT_EQ(driver().store()["user_comment"], "still here");
}

TEST_F(FormsTest, CommitWakesExactlyWhileTheContentBoxHoldsText) {
    startToMenu();
    atMenuOnce = true;
    // Both texts are stored for all the cases, so the plain feedback and complaint forms must open
    // empty although earlier text exists, while the two correction forms show it.
    setString("user_comment", "earlier feedback");
    setString("user_jubao_content", "earlier complaint");
    struct Case {
        const char* what;
        Factory make;
        std::string prefilled;
    };
    const Case cases[] = {
        {"feedback", CommentSence::createScene, ""},
        {"complaint", JubaoSence::createScene, ""},
        {"corrected feedback", AccountUpdateSence::createScene, "earlier feedback"},
        {"corrected complaint", AccountUpdateTsjbSence::createScene, "earlier complaint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.make);
        // Fetched again in each round, since the box and button belong to the scene that open()
        // has just shown.
        eng::ui::EditBox* box = form()->getContentBox();
        eng::ui::Button* commit = form()->getCommitButton();
        EXPECT_EQ(box->getText(), c.prefilled);
        EXPECT_FALSE(commit->isEnabled()) << "asleep on entry, also when prefilled";
        typeInto(box, "x");
        EXPECT_TRUE(commit->isEnabled());
        // One backspace more than the starting text, for the "x": "earlier feedback" has 16
        // characters and takes 17. size() counts bytes, which equals characters here because the
        // starting texts are ASCII.
        for (size_t i = 0; i < c.prefilled.size() + 1; ++i) driver().key("backspace");
        EXPECT_EQ(box->getText(), "");
        EXPECT_FALSE(commit->isEnabled()) << "emptied again";
    }
    open(DelAccountSence::createScene);
    EXPECT_TRUE(form()->getCommitButton()->isEnabled()) << "deletion needs nothing typed";
}

TEST_F(FormsTest, FiveHundredCharactersNotBytes) {
    open(CommentSence::createScene);
    std::string typed;
    // One character past the limit, 1503 bytes in all. A limit of 500 bytes would stop after 166
    // characters and two bytes of the next, splitting it.
    for (int i = 0; i < 501; ++i) typed += "\xE5\xAD\x97";  // 字, three bytes each
    typeInto(form()->getContentBox(), typed);
    EXPECT_EQ(eng::utf8::length(form()->getContentBox()->getText()), 500u);
    tapNode(form()->getCommitButton());
    auto requests = received(1);
    ASSERT_EQ(requests.size(), 1u);
    std::string expected;
    for (int i = 0; i < 500; ++i) expected += "%E5%AD%97";
    // Searching with the neighbouring field names on both sides means that neither a 501st
    // character nor a missing or cut one could match.
    EXPECT_NE(requests[0].body.find("&comment=" + expected + "&userid="), std::string::npos);
}

TEST_F(FormsTest, SentFormLeavesOnlyByItsDialogOrBack) {
    open(CommentSence::createScene);
    typeInto(form()->getContentBox(), "hello");
    tapNode(form()->getCommitButton());
    ASSERT_TRUE(form()->isDialogShown());
    EXPECT_FALSE(form()->getCommitButton()->isEnabled());
    EXPECT_FALSE(form()->getContentBox()->isEnabled());
    tapNode(form()->getBackSprite());
    tapNode(form()->getLeaveButton());
    // Gives a scene change time to happen; without it the name check could pass simply because it
    // came too early.
    driver().advance(0.1);
    EXPECT_EQ(driver().screenName(), "CommentSence") << "back sprite and leave do nothing once sent";
    tapNode(form()->getDialogBackButton());
    EXPECT_TRUE(runUntilScreen("MySence"));
    // Exactly one: the taps on the sent form and its dialog did not post a second time.
    EXPECT_EQ(received(1).size(), 1u);

    // Back while the dialog shows leaves too; the request still goes out.
    server.clear();
    open(JubaoSence::createScene);
    typeInto(form()->getContentBox(), "x");
    tapNode(form()->getCommitButton());
    // The two ways out end on different screens: the dialog's button above led to MySence, the
    // back key here leads to MenuSence.
    driver().back();
    EXPECT_TRUE(runUntilScreen("MenuSence"));
    EXPECT_EQ(received(1).size(), 1u);
}

TEST_F(FormsTest, DeletionFormIsSilentWithTheMusicSwitchOff) {
    open(DelAccountSence::createScene);
    GameUtil::isSoundOpen = false;
    // Discards the entries made while the form opened, so the count covers the two taps alone.
    driver().takeLog();
    tapNode(form()->getCommitButton());
    tapNode(form()->getDialogBackButton());
    size_t sounds = 0;
    for (const auto& e : driver().takeLog())
        if (e.category == "effect") ++sounds;
    EXPECT_EQ(sounds, 0u);

    open(CommentSence::createScene);
    GameUtil::isSoundOpen = false;
    driver().takeLog();
    driver().back();
    sounds = 0;
    for (const auto& e : driver().takeLog())
        if (e.category == "effect" && e.what.find("ef_btn.mp3") != std::string::npos) ++sounds;
    EXPECT_EQ(sounds, 1u) << "the other forms keep their button sound";
    // The switch is global state that outlives this test, so it is turned back on for the tests
    // that follow.
    GameUtil::isSoundOpen = true;
}

namespace {
// A TCP port that accepts connections and then says nothing: a server too slow to answer.
struct SilentPort {
    // An fd of -1 means there is no socket to close. The port stays 0 if any step of the setup
    // fails, which the test checks before using it.
    int fd = -1, port = 0;
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // sin_port was left at zero, so bind() lets the system choose a free port and
        // getsockname() reads it back. Nothing calls accept(): the kernel completes connections
        // from the backlog of 8, and a client then waits for bytes that do not come.
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 && ::listen(fd, 8) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    ~SilentPort() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

TEST_F(FormsTest, AnUnreachableOrSilentServerNeverHoldsTheScreen) {
    // A local object, so its port is closed before PersonalFixture's destructor waits for the
    // client to go idle.
    SilentPort silent;
    ASSERT_GT(silent.port, 0);
    // Two different failures: the closed port refuses the connection at once, while the silent one
    // accepts it and leaves the request hanging.
    const std::string endpoints[] = {"https://127.0.0.1:" + std::to_string(testsupport::HttpsTestServer::closedPort()),
                                     "https://127.0.0.1:" + std::to_string(silent.port)};
    for (const std::string& endpoint : endpoints) {
        SCOPED_TRACE(endpoint);
        pointAt(endpoint, server.caFile());
        open(CommentSence::createScene);
        typeInto(form()->getContentBox(), "hello");
        tapNode(form()->getCommitButton());
        EXPECT_TRUE(form()->isDialogShown());
        // The text is stored at commit, before any answer, so a failed post does not lose it.
        EXPECT_EQ(driver().store()["user_comment"], "hello");
        const unsigned long before = eng::Director::getInstance()->getTotalFrames();
        driver().advance(2.0);
        EXPECT_GE(eng::Director::getInstance()->getTotalFrames() - before, 79u) << "frames went on";
        tapNode(form()->getDialogBackButton());
        EXPECT_TRUE(runUntilScreen("MySence"));
    }
    // The silent server still holds the request: nothing waited for it.
    EXPECT_GE(eng::network::HttpClient::getInstance()->pendingCount(), 1u);
    ::shutdown(silent.fd, SHUT_RDWR);
}

TEST_F(FormsTest, AServerWhoseCertificateIsNotTrustedReceivesNothing) {
    testsupport::HttpsTestServer other;  // its certificate is the only one trusted
    // The app talks to `server` but trusts the CA file of `other`, so the TLS handshake must fail
    // before any of the body is sent.
    pointAt(server.baseUrl(), other.caFile());
    open(CommentSence::createScene);
    typeInto(form()->getContentBox(), "secret words");
    driver().takeLog();
    tapNode(form()->getCommitButton());
    EXPECT_TRUE(form()->isDialogShown());
    bool tried = false;
    for (const auto& e : driver().takeLog())
        tried = tried || (e.category == "http" && e.what.find("POST " + server.baseUrl() + "/app/addComment.php") == 0);
    // Without this check the empty server below would also pass if the form had never posted.
    EXPECT_TRUE(tried) << "the post was handed to the client";
    // Lets the attempt run to its end first; otherwise an empty list could just mean that the
    // request was still on its way.
    eng::network::HttpClient::getInstance()->waitIdle(15);
    EXPECT_FALSE(server.waitForRequests(1, 1.0));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(other.requests().empty());
}
