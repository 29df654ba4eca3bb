// The five message forms of the personal centre share one screen: a content box (and,
// for complaints, a hidden contact box), a commit and a leave button, and the sent
// dialog. Each form is this base configured by one row of values: its art, layout,
// path, body, stored keys and the screen it returns to.
#pragma once
#include <string>

#include "app/Routes.h"
#include "common/SceneBase.h"
#include "engine/ui/EditBox.h"

struct FormBox {
    bool present = false;
    float width = 0, height = 0;
    const char* background = "";
    const char* placeholderKey = "";
    int placeholderSize = 30;
    int maxLength = 500;
    bool singleLine = false;
    float x = 50, y = 50, factor = 1;
    bool hidden = false;
    const char* prefillKey = nullptr;  // stored text shown at entry
};

struct FormConfig {
    enum class Body { Comment, Complaint, Deletion };

    const char* background = "";
    bool identityLabel = false;  // "ID:" + user id
    float identityX = 1, identityY = 96;
    bool identityVisible = true;
    bool backSprite = false;  // "btn_fallback4.png" at the top right
    const char* titleSprite = nullptr;
    float titleSpriteY = 72;
    const char* titleKey = nullptr;  // a title label instead of a sprite
    float titleKeyY = 76;
    const char* noticeKey = nullptr;  // the deletion notice
    FormBox content;
    FormBox contact;
    const char* commitImage = "";
    float commitX = 35;
    bool commitEnabledAtStart = false;
    const char* leaveImage = "comment_btn_cancel.png";
    float leaveX = 65;
    const char* dialogBackground = "";
    float dialogBackgroundY = 42, dialogBackY = 22;
    eng::Scene* (*back)() = Routes::personalCentre;  // the screen the form returns to
    const char* path = "";
    Body body = Body::Comment;
    // Focusing a complaint box sets both the edit and the placeholder font size.
    bool complaintFontSizes = false;
    // The deletion form is silent while the music switch is off.
    bool soundFollowsMusicSwitch = false;
};

class FormSence : public SceneBase, public eng::ui::EditBoxDelegate {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void initDialog();
    void commitRequest();
    void onHttpRequestCompleted(eng::Ref* client, eng::Ref* response);
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);

    void editBoxEditingDidBegin(eng::ui::EditBox* box) override;
    void editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::ui::EditBox* box) override;

    // Observations for tests.
    eng::ui::EditBox* getContentBox() const { return contentBox; }
    eng::ui::EditBox* getContactBox() const { return contactBox; }
    eng::ui::Button* getCommitButton() const { return commitBtn; }
    eng::ui::Button* getLeaveButton() const { return leaveBtn; }
    eng::ui::Button* getDialogBackButton() const { return dialogBackBtn; }
    eng::ui::Layout* getDialog() const { return dialog; }
    bool isDialogShown() const { return dialog && dialog->isVisible(); }
    // The line under the sent dialog: where the request stands while the service has not
    // taken it (empty and hidden once it has).
    eng::Label* getDeliveryLabel() const { return deliveryLabel; }
    eng::Sprite* getBackSprite() const { return backSprite; }
    const FormConfig& getConfig() const { return config; }

protected:
    explicit FormSence(const FormConfig& row) : config(row) {}
    eng::ui::EditBox* makeBox(const FormBox& box, const std::string& placeholder);
    void buttonSound() const;
    void goToParent();
    void showDelivery();

    const FormConfig& config;
    std::string userId;
    eng::ui::EditBox* contentBox = nullptr;
    eng::ui::EditBox* contactBox = nullptr;
    eng::ui::Button* commitBtn = nullptr;
    eng::ui::Button* leaveBtn = nullptr;
    eng::ui::Layout* dialog = nullptr;
    eng::ui::Button* dialogBackBtn = nullptr;
    eng::Sprite* backSprite = nullptr;
    eng::Label* deliveryLabel = nullptr;
    eng::LayerColor* deliveryBand = nullptr;  // keeps the line readable over the buttons behind it
    unsigned ticket = 0;  // the outbox's, for the request sent
    int32_t editFontSize = 30;
    int32_t placeholderFontSize = 25;
};
