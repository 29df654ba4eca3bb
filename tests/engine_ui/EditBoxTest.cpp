// Edit boxes as a person types into them: focus by a tap, Chinese and ASCII text counted
// in characters against the limit, Backspace, the single-line and multi-line Return
// rules, IME composition, and the delegate calls.
#include "UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
    std::vector<std::string> calls;
};

class EditBoxTest : public uitest::UiTest {
protected:
    // A 400 x 100 box centred at (400, 240).
    EditBox* addBox(EditBox::InputMode mode, int maxLength = -1) {
        box = EditBox::create(Size(400, 100), makeImage("field.png", 30, 30, uitest::kWhite, 4, uitest::kBlue));
        box->setPosition(Vec2(400, 240));
        box->setFontSize(30);
        box->setFontColor(Color3B::BLACK);
        box->setPlaceHolder("请输入");
        box->setPlaceholderFontSize(25);
        box->setPlaceholderFontColor(Color3B::GRAY);
        box->setMaxLength(maxLength);
        box->setInputMode(mode);
        box->setDelegate(&recorder);
        layer()->addChild(box);
        return box;
    }
    // The recorder dies before the base's driver tears the scene down, and a focused box
    // tells its delegate that editing ended when it leaves the stage.
    ~EditBoxTest() override { if (box) box->setDelegate(nullptr); }
    void focus() { driver().tap(50, 50); }
    EditBox* box = nullptr;
    Recorder recorder;
};

TEST_F(EditBoxTest, TapFocusesThenTypedChineseAndAsciiCountAsCharacters) {
    addBox(EditBox::InputMode::SINGLE_LINE, 5);
    driver().type("x");  // not focused yet: goes nowhere
    EXPECT_EQ(box->getText(), "");
    focus();
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(EditBox::getFocused(), box);
    driver().type("你好");
    driver().type("ab");
    driver().type("cd");  // only one more fits
    EXPECT_EQ(box->getText(), "你好abc");
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "changed:你好", "changed:你好ab", "changed:你好abc"}));
    // Full: typing changes nothing and reports nothing.
    driver().type("字");
    EXPECT_EQ(recorder.calls.size(), 4u);
    // Backspace removes one whole character, Chinese ones too.
    for (int i = 0; i < 4; ++i) driver().key("backspace");
    EXPECT_EQ(box->getText(), "你");
    EXPECT_EQ(recorder.calls.back(), "changed:你");
}

TEST_F(EditBoxTest, SingleLineReturnEndsEditingAndCallsReturn) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    focus();
    driver().type("abc");
    driver().key("return");
    EXPECT_FALSE(box->isFocused());
    EXPECT_EQ(box->getText(), "abc");
    EXPECT_EQ(recorder.calls.back(), "return");
    driver().type("d");
    EXPECT_EQ(box->getText(), "abc");
    // A line break inside typed text ends the line the same way.
    focus();
    driver().type("x\ny");
    EXPECT_EQ(box->getText(), "abcx");
    EXPECT_FALSE(box->isFocused());
}

TEST_F(EditBoxTest, MultiLineReturnInsertsALineBreakAndWrapsInTheBox) {
    addBox(EditBox::InputMode::ANY, 500);
    focus();
    driver().type("第一行");
    driver().key("return");
    driver().type("second line");
    EXPECT_TRUE(box->isFocused());
    EXPECT_EQ(box->getText(), "第一行\nsecond line");
    EXPECT_EQ(box->getTextLabel()->getLines().size(), 2u);
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "return"), 0);
    // Long text wraps within the box's width.
    driver().type(" and a long tail that cannot fit on one line of this box");
    EXPECT_GT(box->getTextLabel()->getLines().size(), 2u);
    EXPECT_LE(box->getTextLabel()->getContentSize().width, 400);
}

TEST_F(EditBoxTest, CompositionIsShownButNotTextUntilCommitted) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    focus();
    driver().type("a");
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    ASSERT_TRUE(d->onTextEditing);
    d->onTextEditing("ni");
    EXPECT_EQ(box->getText(), "a");
    EXPECT_EQ(box->getTextLabel()->getString(), "ani");
    d->onTextEditing("");
    driver().type("你");
    EXPECT_EQ(box->getText(), "a你");
    EXPECT_EQ(box->getTextLabel()->getString(), "a你");
}

TEST_F(EditBoxTest, PlaceholderShowsOnlyWhileEmpty) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisibleInTree());
    EXPECT_EQ(box->getPlaceholderLabel()->getFontSize(), 25);
    box->setText("预填");
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisibleInTree());
    EXPECT_EQ(box->getTextLabel()->getFontSize(), 30);
    // Text set by code is not an edit: the delegate hears nothing.
    EXPECT_TRUE(recorder.calls.empty());
    focus();
    driver().key("backspace");
    driver().key("backspace");
    EXPECT_EQ(recorder.calls.back(), "changed:");
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisibleInTree());
}

TEST_F(EditBoxTest, DisabledOrHiddenBoxCannotBeFocused) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    box->setEnabled(false);
    focus();
    EXPECT_FALSE(box->isFocused());
    box->setEnabled(true);
    box->getParent()->setVisible(false);
    focus();
    EXPECT_FALSE(box->isFocused());
    box->getParent()->setVisible(true);
    focus();
    driver().type("a");
    // Disabling while editing ends editing (a sent form).
    box->setEnabled(false);
    driver().type("b");
    EXPECT_EQ(box->getText(), "a");
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(EditBoxTest, TapElsewhereEndsEditingAndAnotherBoxTakesTheFocus) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    EditBox* first = box;
    EditBox* second = EditBox::create(Size(200, 50), "");
    second->setPosition(Vec2(400, 60));
    layer()->addChild(second);
    focus();
    driver().tapAt(Vec2(400, 60));
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    driver().type("to the second");
    EXPECT_EQ(second->getText(), "to the second");
    EXPECT_EQ(first->getText(), "");
    driver().tapAt(Vec2(50, 400));
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST_F(EditBoxTest, MalformedInputIsDroppedNotStored) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    focus();
    driver().type(std::string("o\xC3k\x01\xFF"));
    EXPECT_EQ(box->getText(), "ok");
}

TEST_F(EditBoxTest, CaretBlinksAfterTheTextWhileFocused) {
    addBox(EditBox::InputMode::SINGLE_LINE);
    focus();
    driver().type("abc");
    const float afterAbc = centreOf(box->getCaret()).x;
    driver().type("def");
    EXPECT_GT(centreOf(box->getCaret()).x, afterAbc + 20);
    int shown = 0;
    for (int i = 0; i < 40; ++i) {
        driver().frame();
        shown += box->getCaret()->isVisible();
    }
    EXPECT_GT(shown, 10);
    EXPECT_LT(shown, 30);
    driver().key("return");
    driver().advance(1);
    EXPECT_FALSE(box->getCaret()->isVisible());
}

}  // namespace
