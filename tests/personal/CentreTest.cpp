// The personal centre's menu, the collected-information cards, the correction hub and
// consent withdrawal through the driver.
#include "PersonalSupport.h"
#include "common/GameUtil.h"
#include "menu/MenuSence.h"
#include "personal/AccountUpdateSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/JubaoSence.h"
#include "personal/MyCollectInfoSence.h"
#include "personal/MySence.h"
#include "personal/XinXiGengZhengSence.h"

class CentreTest : public PersonalFixture {
protected:
    // Counts matching effects and empties the log in doing so; a second call sees only what was
    // played since the first.
    size_t effects(const std::string& file) {
        size_t n = 0;
        for (const auto& e : driver().takeLog())
            if (e.category == "effect" && e.what.find(file) != std::string::npos) ++n;
        return n;
    }
    // Expected texts are looked up by key, so the tests follow the wording of the text table
    // instead of repeating it.
    std::string textOf(const char* key) { return eng::Configuration::getInstance()->getString(key); }
    // Status and content of each card, in list order.
    std::vector<std::pair<std::string, std::string>> cards() {
        // A card is recognised by its 11 labels, with the status at index 8 and the content at
        // index 10; list items with another number of labels are skipped. Adding a label to the
        // card means changing all three numbers. The information screen must be open, as the layer
        // is used without a null check.
        std::vector<std::pair<std::string, std::string>> out;
        for (eng::ui::Widget* item : layer<MyCollectInfoSence>()->getListView()->getItems()) {
            auto labels = labelsUnder(item);
            if (labels.size() == 11) out.emplace_back(labels[8], labels[10]);
        }
        return out;
    }
};

TEST_F(CentreTest, EachButtonLeadsToItsScreenAndTheSdkPageOpensInTheBrowser) {
    setenv("PLUMTALLY_DOC_HOST", "https://docs.test.example", 1);
    // The host is set in the environment first and then reloaded, so that the address expected
    // below is built from it.
    Settings::reload();
    const std::pair<int, const char*> cases[] = {{1, "CommentSence"},        {2, "DelAccountSence"},
                                                 {3, "XinXiGengZhengSence"}, {4, "MyCollectInfoSence"},
                                                 {6, "CheHuiYszcSence"}};
    for (auto [tag, screen] : cases) {
        SCOPED_TRACE(screen);
        // Each tap leaves the centre, so it is opened again for every button. Button 5 is not in
        // the table because it opens an address and changes no screen.
        open(MySence::createScene);
        tapNode(layer<MySence>()->getButton(tag));
        EXPECT_TRUE(runUntilScreen(screen));
    }
    open(MySence::createScene);
    driver().takeLog();
    tapNode(layer<MySence>()->getButton(5));
    std::vector<std::string> urls;
    for (const auto& e : driver().takeLog())
        if (e.category == "url") urls.push_back(e.what);
    EXPECT_EQ(urls, std::vector<std::string>{"https://docs.test.example/html/sdk_collect/sdk_plumtally.html"});
    // Long enough for a scene change to have shown itself, had the tap started one.
    driver().advance(1.5);
    EXPECT_EQ(driver().screenName(), "MySence") << "the centre stays";
}

TEST_F(CentreTest, WithTheMusicOffButtonsAreSilentButBackIsNot) {
    open(MySence::createScene);
    GameUtil::isSoundOpen = false;
    driver().takeLog();
    tapNode(layer<MySence>()->getButton(5));
    EXPECT_EQ(effects("ef_btn.mp3"), 0u);
    // Button 5 left the centre in place, so Back is pressed on the same screen. The count above
    // emptied the log, and the 1 below belongs to Back alone.
    driver().back();
    EXPECT_EQ(effects("ef_btn.mp3"), 1u);
    EXPECT_TRUE(runUntilScreen("MenuSence"));

    open(XinXiGengZhengSence::createScene);
    GameUtil::isSoundOpen = false;
    driver().takeLog();
    tapNode(layer<XinXiGengZhengSence>()->getFeedbackButton());
    EXPECT_EQ(effects("ef_btn.mp3"), 0u);
    EXPECT_TRUE(runUntilScreen("AccountUpdateSence"));
    open(XinXiGengZhengSence::createScene);
    tapNode(layer<XinXiGengZhengSence>()->getComplaintButton());
    EXPECT_TRUE(runUntilScreen("AccountUpdateTsjbSence"));
    open(XinXiGengZhengSence::createScene);
    driver().takeLog();
    driver().back();
    EXPECT_EQ(effects("ef_btn.mp3"), 1u) << "the hub's back always sounds";
    EXPECT_TRUE(runUntilScreen("MySence"));
    // The flag is static and would otherwise stay off for the tests that run after this one.
    GameUtil::isSoundOpen = true;
}

TEST_F(CentreTest, CardsFollowWhatWasSent) {
    startToMenu();
    atMenuOnce = true;
    const std::string no = textOf("my_cinfo_qingkuang_no"), yes = textOf("my_cinfo_qingkuang_yes");
    const std::string none = textOf("my_cinfo_infocontent_no");
    // If both keys gave the same text, the comparisons below could not tell a sent card from an
    // unsent one.
    ASSERT_NE(yes, no) << "the text table holds the two status texts";
    const std::string id = driver().store()["user_id"];
    using Cards = std::vector<std::pair<std::string, std::string>>;
    // The learning record is always listed, and always as kept on this device only.
    const std::pair<std::string, std::string> local{textOf("my_cinfo_qingkuang_activity"),
                                                    textOf("my_cinfo_content_activity")};
    // So are the child's tracings, which stay on this device.
    const std::pair<std::string, std::string> writing{textOf("my_cinfo_qingkuang_writing"),
                                                      textOf("my_cinfo_content_writing")};

    open(MyCollectInfoSence::createScene);
    EXPECT_EQ(cards(), (Cards{{no, none}, {no, none}, {no, none}, {no, none}, local, writing})) << "fresh install";

    // One feedback fills three cards at once: the user id, the package name and the text itself.
    // The complaint card stays as it was.
    open(CommentSence::createScene);
    typeInto(form()->getContentBox(), "more\nlevels\nplease");
    tapNode(form()->getCommitButton());
    open(MyCollectInfoSence::createScene);
    EXPECT_EQ(cards(),
              (Cards{{yes, id}, {yes, "com.vantor.plmtly"}, {yes, "more levels please"}, {no, none}, local, writing}))
        << "after one feedback; line breaks shown as blanks";

    open(JubaoSence::createScene);
    typeInto(form()->getContentBox(), "too loud");
    tapNode(form()->getCommitButton());
    // The screen is opened anew after each step, so the cards are read from a freshly built list.
    open(MyCollectInfoSence::createScene);
    EXPECT_EQ(cards(), (Cards{{yes, id}, {yes, "com.vantor.plmtly"}, {yes, "more levels please"}, {yes, "too loud"}, local, writing}));

    // A deletion request puts the four cards about sent data back to their first state, while the
    // two about data kept on the device do not change.
    open(DelAccountSence::createScene);
    tapNode(form()->getCommitButton());
    open(MyCollectInfoSence::createScene);
    EXPECT_EQ(cards(), (Cards{{no, none}, {no, none}, {no, none}, {no, none}, local, writing})) << "after a deletion request";
    open(AccountUpdateSence::createScene);
    EXPECT_EQ(form()->getContentBox()->getText(), "") << "the correction opens empty";
    // Feedback, complaint and deletion sent one request each; opening the correction form adds
    // none.
    received(3);
}

TEST(StringReplace, ReplacesLeftToRightWithoutRescanning) {
    struct Case {
        std::string text, from, to, expected;
    };
    // The search goes on behind the inserted text: each "a" of "aaa" becomes "aa", giving six
    // letters and an end to the loop. An empty search text leaves the input as it is.
    const Case cases[] = {
        {"a\nb\n\nc", "\n", " ", "a b  c"},
        {"aaa", "a", "aa", "aaaaaa"},  // the inserted text is not searched again
        {"abcabc", "bc", "", "aa"},
        {"none", "x", "y", "none"},
        {"keep", "", "z", "keep"},
        {"", "\n", " ", ""},
    };
    // Taken by value because string_replace changes its first argument in place and the table is
    // const.
    for (Case c : cases) {
        MyCollectInfoSence::string_replace(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.expected) << c.from;
    }
}

TEST_F(CentreTest, WithdrawalReportsResetsAndEndsTheAppThenConsentIsAskedAgain) {
    open(CheHuiYszcSence::createScene);
    auto* scene = layer<CheHuiYszcSence>();
    // Makes sure the stored value is not already "0", so that the "0" after the tap is the work of
    // the withdrawal.
    ASSERT_NE(driver().store()["appUseTime_new"], "0");
    driver().takeLog();
    tapNode(scene->getConfirmButton());
    EXPECT_TRUE(scene->isDialogShown());
    EXPECT_FALSE(scene->getConfirmButton()->isEnabled());
    EXPECT_EQ(driver().store()["appUseTime_new"], "0");
    std::vector<std::string> reports;
    for (const auto& e : driver().takeLog())
        if (e.category == "bridge") reports.push_back(e.what);
    EXPECT_EQ(reports, std::vector<std::string>{"isUserAgreeYszc false"});

    // The dialog is up and consent is already reset, so Back must neither return to the centre nor
    // end the app.
    driver().back();
    driver().advance(1.5);
    EXPECT_EQ(driver().screenName(), "CheHuiYszcSence") << "Back does nothing once withdrawn";
    EXPECT_FALSE(driver().appEnded());

    tapNode(scene->getExitButton());
    // The two steps bracket the delay: 0.15 s is still before the end at 0.2 s, and 0.25 s in
    // total is past it.
    driver().advance(0.15);
    EXPECT_FALSE(driver().appEnded()) << "not before 0.2 s";
    driver().advance(0.1);
    EXPECT_TRUE(driver().appEnded());
    EXPECT_EQ(received(1).size(), 1u);

    // The scene pointer from before the restart is not used again; the menu is fetched from the
    // newly started app.
    restartApp();
    auto* menu = layer<MenuSence>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isFirstStartShown()) << "the next start asks for consent again";
}

TEST_F(CentreTest, CancelingTheWithdrawalSendsNothing) {
    open(CheHuiYszcSence::createScene);
    tapNode(layer<CheHuiYszcSence>()->getCancelButton());
    EXPECT_TRUE(runUntilScreen("MySence"));
    // Requests run in the background, so the client is given time to finish; checking at once
    // could miss one that was still on its way.
    eng::network::HttpClient::getInstance()->waitIdle(5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(driver().store()["appUseTime_new"], "0");
}
