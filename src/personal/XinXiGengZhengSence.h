// The correction hub: explains that stored information can be corrected and leads to
// the corrected-feedback and corrected-complaint forms.
#pragma once
#include "common/SceneBase.h"

class XinXiGengZhengSence : public SceneBase {
public:
    static eng::Scene* createScene();
    static XinXiGengZhengSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Sprite* getBackButton() const { return backBtn; }
    eng::ui::Button* getFeedbackButton() const { return feedbackBtn; }
    eng::ui::Button* getComplaintButton() const { return complaintBtn; }

private:
    eng::Sprite* backBtn = nullptr;
    eng::ui::Button* feedbackBtn = nullptr;
    eng::ui::Button* complaintBtn = nullptr;
};
