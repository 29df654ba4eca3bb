// Play-time settings: how long a run of the app may last (slider 0-170, shown as
// 10-180 minutes) and whether the game list needs the parent gate. Reached through the
// parent gate; always returns to the menu. Only save stores anything.
#pragma once
#include "common/SceneBase.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/Slider.h"

class FangChenMiSetSence : public SceneBase {
public:
    static eng::Scene* createScene();
    static FangChenMiSetSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void sliderEvent(eng::Ref* sender, eng::ui::Slider::EventType type);
    void updateTimeSelectedLabel();
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::ui::Slider* getSlider() const { return slider; }
    eng::ui::RadioButtonGroup* getRadioGroup() const { return radioGroup; }
    eng::Label* getMinutesLabel() const { return minutesLabel; }
    eng::ui::Button* getReportButton() const { return reportBtn; }

private:
    eng::Sprite* addAnchored(const std::string& file, float xPercent, float yPercent, float factor,
                             const eng::Vec2& anchor);
    eng::Label* addAnchoredLabel(const std::string& key, float fontSize, float xPercent, float yPercent);

    std::string minuteUnit;
    eng::ui::Slider* slider = nullptr;
    eng::Label* minutesLabel = nullptr;
    eng::ui::RadioButtonGroup* radioGroup = nullptr;
    eng::ui::RadioButton* radio1 = nullptr;
    eng::ui::RadioButton* radio2 = nullptr;
    eng::ui::Button* reportBtn = nullptr;
    eng::Vec2 touchStart;
};
