// The personal centre: the adult's way to feedback, account deletion, corrections, the
// list of collected information, the list of SDKs (a web page) and withdrawing consent.
#pragma once
#include <string>

#include "common/SceneBase.h"

class MySence : public SceneBase {
public:
    static eng::Scene* createScene();
    static MySence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);

    // The SDK list page on the document host.
    static std::string sdkListUrl();
    static constexpr const char* kSdkListPath = "/html/sdk_collect/sdk_plumtally.html";

    eng::Sprite* getBackButton() const { return backBtn; }
    eng::ui::Button* getButton(int tag) const { return tag >= 1 && tag <= 6 ? buttons[tag - 1] : nullptr; }

private:
    eng::Sprite* backBtn = nullptr;
    eng::ui::Button* buttons[6] = {};
};
