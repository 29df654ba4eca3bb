// Withdrawing the privacy consent: sends a deletion request for the user, tells the
// host activity that consent is gone, resets the start count so the next start asks
// again, deletes on this device what the consent covered (Withdrawal.h), and ends the
// app when the adult confirms.
#pragma once
#include <string>

#include "common/SceneBase.h"

class CheHuiYszcSence : public SceneBase {
public:
    static eng::Scene* createScene();
    static CheHuiYszcSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;
    void keyback() override;
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);
    void initDialog();
    // Queues the withdrawal's request; returns its outbox ticket.
    unsigned commitRequest();
    void onHttpRequestCompleted(eng::Ref* client, eng::Ref* response);
    void callAndroid(bool agree);
    void doDelayExit();
    void doDelayExitCallback(eng::Node* node);

    eng::ui::Button* getConfirmButton() const { return confirmBtn; }
    eng::ui::Button* getCancelButton() const { return cancelBtn; }
    eng::ui::Button* getExitButton() const { return exitBtn; }
    bool isDialogShown() const { return dialog && dialog->isVisible(); }

private:
    void buttonSound() const;
    std::string userId;
    eng::ui::Button* confirmBtn = nullptr;
    eng::ui::Button* cancelBtn = nullptr;
    eng::ui::Layout* dialog = nullptr;
    eng::ui::Button* exitBtn = nullptr;
};
