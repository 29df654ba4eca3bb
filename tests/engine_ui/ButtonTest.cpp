// Buttons as a finger uses them: the press life cycle, visibility of ancestors, the
// enabled state, press feedback and nine-slice stretching.
#include "UiTestSupport.h"

using namespace eng;
using namespace eng::ui;
using uitest::Rgba;

namespace {

// Collects the events in the order they arrive, so a test can compare a whole press with an
// expected list.
class ButtonTest : public uitest::UiTest {
protected:
    // A 100 x 60 button centred at (400, 240) that records what it reports.
    Button* addButton(Node* parent, const std::string& pressed = "") {
        const std::string normal = makeImage("normal.png", 100, 60, uitest::kBlue);
        // An empty pressed name means no pressed image, which selects the scaling feedback.
        Button* b = Button::create(normal, pressed);
        b->setPosition(Vec2(400, 240));
        b->addTouchEventListener([this](Ref*, TouchEventType t) { events.push_back(t); });
        parent->addChild(b);
        return b;
    }
    std::vector<TouchEventType> events;
};

using T = TouchEventType;

TEST_F(ButtonTest, TapReportsBeganThenEndedAndSizeFollowsTheImage) {
    Button* b = addButton(layer());
    EXPECT_EQ(b->getContentSize(), Size(100, 60));
    driver().tapAt(Vec2(430, 260));
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
    // Outside the box nothing is claimed.
    events.clear();
    // The button spans x from 350 to 450, so 455 misses it by 5 points, while 430, 260 above was
    // inside.
    driver().tapAt(Vec2(455, 240));
    EXPECT_TRUE(events.empty());
}

// Whether a press counts is decided where the finger lifts. Leaving the button does not end the
// touch: moves are still reported from outside, and CANCELED comes only with the lift.
TEST_F(ButtonTest, TouchThatLeavesBeforeLiftingEndsCancelled) {
    addButton(layer());
    driver().touchDown(Vec2(400, 240));
    driver().touchMove(Vec2(420, 250));
    driver().touchMove(Vec2(600, 250));  // off the button
    driver().touchUp(Vec2(600, 250));
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::CANCELED}));
    // Coming back before lifting is a press again.
    events.clear();
    driver().touchDown(Vec2(400, 240));
    driver().touchMove(Vec2(600, 250));
    driver().touchMove(Vec2(410, 240));
    driver().touchUp(Vec2(410, 240));
    // The lift at x = 410 is inside again, so the time spent outside is forgotten.
    EXPECT_EQ(events.back(), T::ENDED);
}

TEST_F(ButtonTest, ButtonInsideHiddenDialogIgnoresTouchesThatReachWhatLiesBelow) {
    Layout* dialog = Layout::create();
    dialog->setContentSize(Size(800, 480));
    layer()->addChild(dialog, 5);
    addButton(dialog);
    int belowTouches = 0;
    auto* below = EventListenerTouchOneByOne::create();
    // Returning true claims the touch, as a real control under the dialog would.
    below->onTouchBegan = [&](Touch*, Event*) { ++belowTouches; return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, layer());

    dialog->setVisible(false);
    // The two numbers are percentages of the 800 x 480 screen, so 50, 50 lands on the button's
    // centre at (400, 240).
    driver().tap(50, 50);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowTouches, 1);

    // Shown again, the button takes the touch and swallows it.
    dialog->setVisible(true);
    driver().tap(50, 50);
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
    // Still 1 from the first tap, so the second one never reached the listener on the layer.
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesAndShowsItsDisabledImage) {
    Button* b = addButton(layer());
    b->loadTextureDisabled(makeImage("disabled.png", 100, 60, uitest::kRed));
    b->setEnabled(false);
    driver().tap(50, 50);
    EXPECT_TRUE(events.empty());
    // Checked twice, by the chosen renderer and by the drawn pixel, since the right renderer could
    // be selected and still not be what appears.
    EXPECT_EQ(b->getShownRenderer(), b->getRendererDisabled());
    EXPECT_EQ(draw(layer()).at(400, 240), uitest::kRed);
    b->setEnabled(true);
    EXPECT_EQ(draw(layer()).at(400, 240), uitest::kBlue);
}

TEST_F(ButtonTest, PressedFeedbackScalesWithoutPressedImageAndSwapsWithOne) {
    Button* plain = addButton(layer());
    driver().touchDown(Vec2(400, 240));
    EXPECT_GT(plain->getRendererNormal()->getScaleX(), 1.0f);
    driver().touchUp(Vec2(400, 240));
    EXPECT_FLOAT_EQ(plain->getRendererNormal()->getScaleX(), 1.0f);
    // The next button goes to the same spot, so this one must leave first or the two would overlap
    // and compete for the touch.
    plain->removeFromParent();

    Button* withPressed = addButton(layer(), makeImage("pressed.png", 100, 60, uitest::kGreen));
    driver().touchDown(Vec2(400, 240));
    EXPECT_EQ(withPressed->getShownRenderer(), withPressed->getRendererClicked());
    // Drawn between touch down and touch up, the only time the pressed image is shown.
    EXPECT_EQ(draw(layer()).at(400, 240), uitest::kGreen);
    driver().touchUp(Vec2(400, 240));
    EXPECT_EQ(draw(layer()).at(400, 240), uitest::kBlue);
}

TEST_F(ButtonTest, NineSliceKeepsCornersAndEdgesAtTheirSize) {
    // 30 x 30: a 10-point red border around a white centre, stretched to 150 x 90.
    const std::string framed = makeImage("framed.png", 30, 30, uitest::kWhite, 10, uitest::kRed);
    Button* sliced = Button::create(framed);
    sliced->setScale9Enabled(true);
    sliced->setContentSize(Size(150, 90));
    // With the anchor at the corner, the sample points below are simply the position plus an
    // offset into the button.
    sliced->setAnchorPoint(Vec2(0, 0));
    sliced->setPosition(Vec2(100, 100));
    layer()->addChild(sliced);
    Button* stretched = Button::create(framed);
    stretched->setContentSize(Size(150, 90));
    stretched->setAnchorPoint(Vec2(0, 0));
    stretched->setPosition(Vec2(400, 100));
    layer()->addChild(stretched);

    const auto pic = draw(layer());
    EXPECT_EQ(pic.at(100 + 5, 100 + 45), uitest::kRed);    // left edge
    EXPECT_EQ(pic.at(100 + 15, 100 + 45), uitest::kWhite);  // just inside: the border stayed 10 wide
    EXPECT_EQ(pic.at(100 + 145, 100 + 85), uitest::kRed);   // corner
    // Checks the other direction: 90 / 30 would stretch the border to 30 points, and this point,
    // 15 in, would be red.
    EXPECT_EQ(pic.at(100 + 75, 100 + 15), uitest::kWhite);
    // Plain stretching widens the border five times.
    EXPECT_EQ(pic.at(400 + 15, 100 + 45), uitest::kRed);
    // The hit box follows the set size.
    events.clear();
    sliced->addTouchEventListener([this](Ref*, TouchEventType t) { events.push_back(t); });
    // The sliced button reaches to (250, 190), so this point is inside it; a hit box of the
    // image's own 30 x 30 would end at (130, 130).
    driver().tapAt(Vec2(240, 180));
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
}

TEST_F(ButtonTest, TitleSitsInTheMiddleWithItsSizeAndColour) {
    Button* b = addButton(layer());
    b->setTitleText("OK");
    // The size is set after the text, so it has to reach a title that already exists.
    b->setTitleFontSize(30);
    b->setTitleColor(Color3B::YELLOW);
    ASSERT_NE(b->getTitleRenderer(), nullptr);
    EXPECT_EQ(b->getTitleText(), "OK");
    EXPECT_EQ(b->getTitleRenderer()->getFontSize(), 30);
    const Vec2 c = centreOf(b->getTitleRenderer());
    EXPECT_NEAR(c.x, 400, 0.5);
    EXPECT_NEAR(c.y, 240, 0.5);
    // The height shows that the size of 30 reached the laid-out text and not just the getter.
    EXPECT_GT(b->getTitleRenderer()->getContentSize().height, 25);
}

TEST_F(ButtonTest, CallbackMayRemoveTheButton) {
    Button* b = addButton(layer());
    b->addTouchEventListener([](Ref* sender, TouchEventType t) {
        // This runs inside the button's own touch handling and may drop the last reference to it,
        // so the engine must keep the button alive until the callback has returned.
        if (t == TouchEventType::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    driver().tap(50, 50);
    driver().frame();
    // Searches the whole tree after one more frame, so no button may be left anywhere in it.
    EXPECT_TRUE(driver().findNodes([](Node* n) { return dynamic_cast<Button*>(n) != nullptr; }).empty());
    driver().tap(50, 50);  // nothing left to react, nothing breaks
}

}  // namespace
