/*
 * Builds a form from a minutes slider, a pair of radio buttons and three buttons, then fills it
 * from UserDefault. Moving the slider rewrites the minutes label and stores nothing; the save
 * button writes both values just before the scene changes. The menu reads them back later: the
 * slider value when it starts the play-time timer, the radio index when start is tapped. The order
 * in init matters, because the stored values are applied to widgets that must already exist.
 */
#include "menu/FangChenMiSetSence.h"

#include "app/Routes.h"

#include <cstdio>


using namespace eng;

namespace {
// The three buttons share one listener, which tells them apart by these tags.
constexpr int kCancelTag = 1;
constexpr int kSaveTag = 2;
constexpr int kReportTag = 3;
const Vec2 kLeftMiddle(0, 0.5f);
const Vec2 kRightMiddle(1, 0.5f);
}  // namespace

Scene* FangChenMiSetSence::createScene() { return makeSceneWith<FangChenMiSetSence>(); }

FangChenMiSetSence* FangChenMiSetSence::create() { return createAndInit<FangChenMiSetSence>(); }

bool FangChenMiSetSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    // Kept in a member because the label text is rebuilt on each slider change.
    minuteUnit = text("parentgate_fcm_time_fenzhong");

    addBackground("parentgate_fcm_bg.png");
    if (Sprite* panel = addSprite("parentgate_fcm_dialog_bg.png", 50, 50, 1, 0)) scaleToWindow(panel, 1.5f, 1.08f);
    addSprite("parentgate_fcm_dialog_title.png", 50, 83, 0.6f, 0);
    addAnchored("parentgate_fcm_time_tip.png", 12, 66, 0.6f, kLeftMiddle);

    slider = ui::Slider::create();
    if (slider) {
        slider->loadBarTexture("parentgate_slider_back.png");
        slider->loadProgressBarTexture("parentgate_slider_pressBar.png");
        slider->loadSlidBallTextures("parentgate_slidernode_normal.png", "parentgate_slidernode_press.png",
                                     "parentgate_slidernode_disable.png");
        slider->setPosition(pct(53, 56));
        scaleToWindow(slider, 1.3f, 1.0f);
        slider->addEventListener([this](Ref* s, ui::Slider::EventType t) { sliderEvent(s, t); });
        addChild(slider);
    }
    // The placeholder text is replaced by updateTimeSelectedLabel before init returns.
    minutesLabel = addLabel("(xxx)", 44, 48, 49.5f, Color3B::BLACK, 0.5f, 0);
    if (minutesLabel) minutesLabel->setAnchorPoint(kLeftMiddle);

    addAnchored("parentgate_fcm_parent_allow_tip.png", 12, 42, 0.6f, kLeftMiddle);
    radioGroup = ui::RadioButtonGroup::create();
    if (radioGroup) addChild(radioGroup);
    const float radioX[2] = {20, 38};
    // The order of creation gives the group index that is saved: radio1 is 0 and radio2 is 1, and
    // the menu asks for the parent gate when it finds 1.
    ui::RadioButton** radios[2] = {&radio1, &radio2};
    for (int i = 0; i < 2; ++i) {
        ui::RadioButton* radio = ui::RadioButton::create("parentgate_radio_btn_off.png", "parentgate_radio_btn_on.png");
        if (!radio) continue;
        // Anchored by the right edge at 20% and 38%, while the captions start at 22% and 40%,
        // which leaves a gap of 2% whatever the width of the picture.
        radio->setAnchorPoint(kRightMiddle);
        radio->setPosition(pct(radioX[i], 30));
        radio->setScale(0.95f * sx());
        addChild(radio);
        if (radioGroup) radioGroup->addRadioButton(radio);
        *radios[i] = radio;
    }
    addAnchoredLabel("parentgate_fcm_parent_allow_radio1", 56, 22, 30);
    addAnchoredLabel("parentgate_fcm_parent_allow_radio2", 56, 40, 30);
    addAnchoredLabel("parentgate_fcm_parent_allow_radio2_tip", 44, 48, 30);

    auto clicked = [this](Ref* s, ui::TouchEventType t) { onButtonClicked(s, t); };
    const char* buttons[2] = {"parentgate_fcm_dialog_btn_cancel.png", "parentgate_fcm_dialog_btn_save.png"};
    const float buttonX[2] = {35, 65};
    for (int i = 0; i < 2; ++i) {
        ui::Button* button = ui::Button::create(buttons[i]);
        if (!button) continue;
        button->setTag(i == 0 ? kCancelTag : kSaveTag);
        button->setPosition(pct(buttonX[i], 11));
        scaleToWindow(button, 0.6f);
        button->addTouchEventListener(clicked);
        addChild(button);
    }

    // The parent's page: this screen is already behind the gate, so the page is too.
    if (ui::Button* report = ui::Button::create("parentgate_fcm_btn_report.png")) {
        report->setTag(kReportTag);
        report->setPosition(pct(86, 84));
        scaleToWindow(report, 0.5f);
        report->addTouchEventListener(clicked);
        addChild(report);
        reportBtn = report;
    }

    UserDefault* store = UserDefault::getInstance();
    if (slider) {
        // The range goes in before the value, so that a stored 150 is not measured against the
        // slider's initial range.
        slider->setMaxPercent(170);
        slider->setPercent(store->getIntegerForKey("user_selectedd_percent", 80));
    }
    // Called directly, so the label is right even if setting the value in code raises no change
    // event.
    updateTimeSelectedLabel();
    if (radioGroup && radioGroup->getNumberOfRadioButtons() > 0) {
        int selected = store->getIntegerForKey("user_selectedd_parent_allow", 0);
        // A stored index outside the group falls back to the first button; with two buttons, 2 or
        // -1 becomes 0.
        if (selected < 0 || selected >= radioGroup->getNumberOfRadioButtons()) selected = 0;
        radioGroup->setSelectedButtonWithoutEvent(selected);
    }

    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

Sprite* FangChenMiSetSence::addAnchored(const std::string& file, float xPercent, float yPercent, float factor,
                                        const Vec2& anchor) {
    Sprite* sprite = addSprite(file, xPercent, yPercent, factor, 0);
    if (sprite) sprite->setAnchorPoint(anchor);
    return sprite;
}

Label* FangChenMiSetSence::addAnchoredLabel(const std::string& key, float fontSize, float xPercent,
                                            float yPercent) {
    Label* label = addLabel(text(key), fontSize, xPercent, yPercent, Color3B::BLACK, 0.5f, 0);
    if (label) label->setAnchorPoint(kLeftMiddle);
    return label;
}

void FangChenMiSetSence::update(float) {}

bool FangChenMiSetSence::onTouchBegan(Touch* touch, Event*) {
    touchStart = touch->getLocation();
    return true;
}

void FangChenMiSetSence::sliderEvent(Ref*, ui::Slider::EventType type) {
    if (type == ui::Slider::EventType::ON_PERCENTAGE_CHANGED) updateTimeSelectedLabel();
}

void FangChenMiSetSence::updateTimeSelectedLabel() {
    if (!minutesLabel) return;
    // Without a slider the label uses 80, the same default as the store, and so shows 90.
    int value = slider ? slider->getPercent() : 80;
    // The slider counts from 0 but the shortest run is 10 minutes, so 0 shows as 10 and 170 as
    // 180. The menu adds the same 10 when it starts the timer; the two must change together.
    std::snprintf(buf, sizeof buf, "(%d%s) ", value + 10, minuteUnit.c_str());
    minutesLabel->setString(buf);
}

void FangChenMiSetSence::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    // The other touch phases are ignored, so one press acts once, on release.
    if (type != ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    int tag = button->getTag();
    if (tag == kSaveTag) {
        UserDefault* store = UserDefault::getInstance();
        // The raw slider value is stored, not the minutes shown: for 120 minutes the store holds
        // 110.
        if (slider) store->setIntegerForKey("user_selectedd_percent", slider->getPercent());
        int selected = radioGroup ? radioGroup->getSelectedButtonIndex() : 0;
        // A negative index means that no button is selected; it is stored as 0.
        store->setIntegerForKey("user_selectedd_parent_allow", selected < 0 ? 0 : selected);
    }
    // This way out leaves the form without storing changes made to it.
    if (tag == kReportTag) {
        playButtonSound();
        goTo(Routes::parentReport(), SceneTransition::Fade);
    }
    // Save arrives here too, after its values are written; cancel does nothing but leave.
    if (tag == kSaveTag || tag == kCancelTag) {
        playButtonSound();
        goTo(Routes::menu(), SceneTransition::Fade);
    }
}

// Back acts like cancel: changes to the form are dropped.
void FangChenMiSetSence::keyback() {
    playButtonSound();
    goTo(Routes::menu(), SceneTransition::Fade);
}
