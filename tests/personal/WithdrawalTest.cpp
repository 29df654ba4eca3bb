// A consent withdrawal deletes what its notice says and nothing else: the waiting
// messages that consent covered, the learning record with its set-aside copies and the
// parent's page pictures go; the deletion requests and the child's tracings stay.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "PersonalSupport.h"
#include "personal/AppPackage.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/FormRequest.h"
#include "personal/Outbox.h"
#include "personal/Withdrawal.h"

namespace fs = std::filesystem;

namespace {

class WithdrawalTest : public PersonalFixture {
protected:
    std::string textOf(const char* key) { return eng::Configuration::getInstance()->getString(key); }
    static std::string lower(std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }
    std::string data() { return driver().dataDir() + "/"; }
    void touch(const std::string& name) { std::ofstream(data() + name) << "x"; }
    // The withdrawals the host activity heard of, as its desktop stand-in records them.
    size_t hostToldWithdrawn() {
        std::ifstream in(data() + "host_reports.log");
        size_t n = 0;
        for (std::string line; std::getline(in, line);) n += line.ends_with(" isUserAgreeYszc false");
        return n;
    }
    // The service paths of the requests waiting in the outbox, and the files set aside.
    std::vector<std::string> waitingPaths() {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(Outbox::get().folder(), ec)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path());
            std::string header, path;
            std::getline(in, header);
            std::getline(in, path);
            out.push_back(path);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(WithdrawalTest, DeletesWhatItsNoticeSaysAndKeepsTheTracings) {
    for (const char* lang : {"zh", "en"}) {
        SCOPED_TRACE(lang);
        setString("app_language", lang);
        restartApp();
        atMenuOnce = true;
        pointAt("https://127.0.0.1:" + std::to_string(testsupport::HttpsTestServer::closedPort()), server.caFile());
        open(CommentSence::createScene);
        typeInto(form()->getContentBox(), "waiting feedback");
        tapNode(form()->getCommitButton());
        open(DelAccountSence::createScene);
        tapNode(form()->getCommitButton());
        eng::network::HttpClient::getInstance()->waitIdle(10);
        driver().advance(0.5);
        fs::create_directories(Outbox::get().folder() + "aside");
        std::ofstream(Outbox::get().folder() + "aside/damaged.post") << "plumtally outbox 1\npath=/app/addComment.php\n\nold";
        for (const char* name : {"activity.db3.damaged", "activity.db3.damaged-2", "parent_report_1.png",
                                 "parent_report_12.png", "image_1_1.png", "image_1_2.png", "user_record.db3"})
            touch(name);

        open(CheHuiYszcSence::createScene);
        const std::string notice = lower(textOf("my_chtyyszc_content"));
        const auto shown = labelsUnder(layer<CheHuiYszcSence>());
        EXPECT_NE(std::find(shown.begin(), shown.end(), textOf("my_chtyyszc_content")), shown.end());
        // The notice names the two records by the names the collected-information list gives them.
        EXPECT_NE(notice.find(lower(textOf("my_cinfo_title_activity"))), std::string::npos) << notice;
        EXPECT_NE(notice.find(lower(textOf("my_cinfo_title_writing"))), std::string::npos) << notice;
        tapNode(layer<CheHuiYszcSence>()->getConfirmButton());
        driver().advance(0.5);

        EXPECT_EQ(waitingPaths(), (std::vector<std::string>{"path=/app/delAccount.php", "path=/app/delAccount.php"}))
            << "only the deletion request and the withdrawal itself stay";
        for (const char* gone : {"activity.db3", "activity.db3.damaged", "activity.db3.damaged-2",
                                 "parent_report_1.png", "parent_report_12.png", "withdrawal.pending"})
            EXPECT_FALSE(fs::exists(data() + gone)) << gone;
        for (const char* kept : {"image_1_1.png", "image_1_2.png", "user_record.db3"})
            EXPECT_TRUE(fs::exists(data() + kept)) << kept << ": the tracings stay";

        std::error_code ec;
        fs::remove_all(Outbox::get().folder(), ec);
    }
}

// The marker of a withdrawal an earlier run began: the next start finishes it before
// anything consent covered is sent. A marker that does not say the withdrawal's request
// was queued (empty, as older versions wrote it; "begun"; a rewrite cut short) has the
// request queued again, for the stored user id, and the host told again; "requested"
// leaves both to the earlier run.
TEST_F(WithdrawalTest, AMarkerLeftByAnEarlierRunIsFinishedAtTheStart) {
    const struct {
        const char* marker;
        bool madeAgain;
    } cases[] = {{"", true}, {"begun\n", true}, {"reque", true}, {"requested\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("marker \"" + std::string(c.marker) + "\"");
        setInt("appUseTime_new", 5);
        pointAt("https://127.0.0.1:" + std::to_string(testsupport::HttpsTestServer::closedPort()), server.caFile());
        open(CommentSence::createScene);
        typeInto(form()->getContentBox(), "waiting feedback");
        tapNode(form()->getCommitButton());
        eng::network::HttpClient::getInstance()->waitIdle(10);
        driver().advance(0.5);
        ASSERT_EQ(waitingPaths(), std::vector<std::string>{"path=/app/addComment.php"});
        touch("parent_report_3.png");
        touch("activity.db3.damaged");
        touch("image_2_1.png");
        std::ofstream(withdrawal::markerPath()) << c.marker;
        const std::string userId = driver().store()["user_id"];
        ASSERT_FALSE(userId.empty());
        const size_t toldBefore = hostToldWithdrawn();

        server.clear();
        pointAt(server.baseUrl(), server.caFile());
        restartApp();
        driver().advance(2);
        const auto got = received(c.madeAgain ? 1 : 0);
        driver().advance(0.5);  // the completion runs on the main thread
        if (c.madeAgain) {
            ASSERT_EQ(got.size(), 1u) << "the withdrawal's request only, and once";
            EXPECT_EQ(got[0].path, "/app/delAccount.php");
            EXPECT_EQ(got[0].body,
                      "packge=" + formpost::urlEncode(kAppPackage) + "&userid=" + formpost::urlEncode(userId));
        } else {
            EXPECT_EQ(got.size(), 0u) << "the earlier run queued it";
        }
        EXPECT_EQ(hostToldWithdrawn() - toldBefore, c.madeAgain ? 1u : 0u);
        EXPECT_TRUE(waitingPaths().empty()) << "the feedback is deleted, the withdrawal delivered";
        for (const char* gone : {"parent_report_3.png", "activity.db3.damaged", "withdrawal.pending"})
            EXPECT_FALSE(fs::exists(data() + gone)) << gone;
        EXPECT_TRUE(fs::exists(data() + "image_2_1.png"));
        EXPECT_EQ(driver().store()["appUseTime_new"], "0") << "consent is asked again";
    }
}

}  // namespace
