// The slider with a maximum other than 100, dragged and tapped; radio buttons kept to
// exactly one selection by their group.
#include "UiTestSupport.h"

using namespace eng;
using namespace eng::ui;

namespace {

class SliderTest : public uitest::UiTest {
protected:
    // A 340 x 20 bar from x 230 to 570 at y 240; knob 30 x 40; maximum 170, at 80.
    Slider* addSlider() {
        slider = Slider::create();
        slider->loadBarTexture(makeImage("bar.png", 340, 20, uitest::kWhite));
        slider->loadProgressBarTexture(makeImage("progress.png", 340, 20, uitest::kGreen));
        slider->loadSlidBallTextures(makeImage("knob.png", 30, 40, uitest::kBlue),
                                     makeImage("knob_pressed.png", 30, 40, uitest::kRed));
        slider->setMaxPercent(170);
        slider->setPercent(80);
        slider->setPosition(Vec2(400, 240));
        slider->addEventListener([this](Ref*, Slider::EventType t) {
            if (t == Slider::EventType::ON_PERCENTAGE_CHANGED) seen.push_back(slider->getPercent());
        });
        layer()->addChild(slider);
        return slider;
    }
    Vec2 knob() { return centreOf(slider->getSlidBallRenderer()); }
    Slider* slider = nullptr;
    std::vector<int> seen;
};

TEST_F(SliderTest, KnobStandsAtItsShareOfTheMaximum) {
    addSlider();
    EXPECT_NEAR(knob().x, 230 + 340 * 80.0f / 170.0f, 0.01);
    // The progress image shows up to the knob only.
    const auto pic = draw(layer());
    EXPECT_EQ(pic.at(240, 240), uitest::kGreen);
    EXPECT_EQ(pic.at(560, 240), uitest::kWhite);
}

TEST_F(SliderTest, DraggedToBothEndsAndBeyondStopsAtZeroAndTheMaximum) {
    addSlider();
    driver().drag(Vec2(knob().x / 8, 50), Vec2(10, 50), 0.5);  // far left of the bar
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_EQ(seen.back(), 0);
    EXPECT_NEAR(knob().x, 230, 0.01);
    seen.clear();
    driver().drag(Vec2(knob().x / 8, 50), Vec2(95, 50), 0.5);  // beyond the right end
    EXPECT_EQ(slider->getPercent(), 170);
    EXPECT_EQ(seen.back(), 170);
    EXPECT_GT(seen.size(), 5u);  // reported along the way
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(SliderTest, TapJumpsThereAndReports) {
    addSlider();
    driver().tapAt(Vec2(230 + 340 * 0.25f, 240));
    EXPECT_EQ(slider->getPercent(), 43);  // a quarter of 170, rounded
    EXPECT_EQ(seen, (std::vector<int>{43}));
    // The knob's height counts even where the bar is thinner.
    driver().tapAt(Vec2(230 + 340 * 0.5f, 255));
    EXPECT_EQ(slider->getPercent(), 85);
    // Off the bar, and while disabled, nothing changes.
    driver().tapAt(Vec2(400, 300));
    slider->setEnabled(false);
    driver().tapAt(Vec2(240, 240));
    EXPECT_EQ(slider->getPercent(), 85);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SliderTest, PercentIsClampedToTheRange) {
    addSlider();
    slider->setPercent(500);
    EXPECT_EQ(slider->getPercent(), 170);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_TRUE(seen.empty());  // set by code: no report
}

class RadioTest : public uitest::UiTest {
protected:
    void SetUp() override {
        const std::string off = makeImage("off.png", 40, 40, uitest::kWhite);
        const std::string on = makeImage("on.png", 40, 40, uitest::kGreen);
        group = RadioButtonGroup::create();
        layer()->addChild(group);
        for (int i = 0; i < 3; ++i) {
            RadioButton* b = RadioButton::create(off, on);
            b->setPosition(Vec2(200 + 150.0f * float(i), 240));
            layer()->addChild(b);
            group->addRadioButton(b);
        }
        group->addEventListener([this](RadioButton*, int index, RadioButtonGroup::EventType) { changes.push_back(index); });
    }
    int selectedCount() {
        int n = 0;
        for (int i = 0; i < group->getNumberOfRadioButtons(); ++i) n += group->getRadioButtonByIndex(i)->isSelected();
        return n;
    }
    RadioButtonGroup* group = nullptr;
    std::vector<int> changes;
};

TEST_F(RadioTest, GroupKeepsExactlyOneSelected) {
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
    EXPECT_EQ(selectedCount(), 1);
    driver().tapAt(Vec2(350, 240));
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(selectedCount(), 1);
    // Tapping the selected one keeps it; an index out of range changes nothing.
    driver().tapAt(Vec2(350, 240));
    group->setSelectedButton(7);
    group->setSelectedButton(-1);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    // Deselecting the only selected button directly is refused too.
    group->getRadioButtonByIndex(1)->setSelected(false);
    EXPECT_EQ(group->getSelectedButtonIndex(), 1);
}

TEST_F(RadioTest, SelectByIndexShowsTheOnImage) {
    group->setSelectedButton(2);
    EXPECT_EQ(group->getSelectedButtonIndex(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2}));
    group->setSelectedButtonWithoutEvent(0);
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
    EXPECT_EQ(changes.size(), 1u);
    const auto pic = draw(layer());
    EXPECT_EQ(pic.at(200, 240), uitest::kGreen);
    EXPECT_EQ(pic.at(500, 240), uitest::kWhite);
}

TEST_F(RadioTest, HiddenButtonIsNotChosen) {
    group->getRadioButtonByIndex(2)->setVisible(false);
    driver().tapAt(Vec2(500, 240));
    EXPECT_EQ(group->getSelectedButtonIndex(), 0);
}

}  // namespace
