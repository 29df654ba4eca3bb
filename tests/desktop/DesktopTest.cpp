// What the desktop (and later the phone) sees of the game besides its screens: text input
// only while an edit box has the focus, the window title from the text table, and one
// finger at a time on a screen that takes one.
#include "engine/Engine.h"
#include "engine/platform/TextInput.h"
#include "personal/CommentSence.h"
#include "personal/FormSence.h"
#include "tests/support/AppFixture.h"

class DesktopTest : public AppFixture {
protected:
    void tapNode(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
};

TEST_F(DesktopTest, TextInputIsOnOnlyWhileAnEditBoxHasTheFocus) {
    startToMenu();
    EXPECT_FALSE(eng::textinput::isActive()) << "no keyboard at start";
    ASSERT_TRUE(show(CommentSence::createScene()));
    driver().advance(0.1);
    EXPECT_FALSE(eng::textinput::isActive()) << "a form alone does not raise the keyboard";
    auto* form = layer<FormSence>();
    ASSERT_TRUE(form);
    tapNode(form->getContentBox());
    EXPECT_TRUE(eng::textinput::isActive()) << "on once the box has the focus";
    driver().back();
    EXPECT_TRUE(runUntilScreen("MySence") || runUntilScreen("MenuSence")) << driver().screenName();
    EXPECT_FALSE(eng::textinput::isActive()) << "off after leaving the form";
}

TEST_F(DesktopTest, WindowTitleIsTheGamesNameFromTheTextTable) {
    startToMenu();
    const eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(view);
    const std::string title = eng::Configuration::getInstance()->getString("app_title");
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(view->getViewName(), title);
}

// A screen that takes one finger: a tap while another finger rests on the screen is not
// a tap; once that finger lifts, the same tap starts the game.
TEST_F(DesktopTest, ATapBesideAFingerAlreadyDownDoesNothingOnAOneFingerScreen) {
    startToMenu();
    std::string out;
    ASSERT_TRUE(driver().playSteps({"touch down 1 5% 60%", "tap 50% 42%", "wait 1.5", "screen"}, out))
        << driver().lastError();
    EXPECT_EQ(out, "MenuSence\n");
    ASSERT_TRUE(driver().playSteps({"touch up 1 5% 60%", "tap 50% 42%", "wait 1.5", "screen"}, out))
        << driver().lastError();
    EXPECT_EQ(out, "MenuSence\nGateSence\n");
}
