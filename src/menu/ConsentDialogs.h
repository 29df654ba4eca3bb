// The consent dialogs of the menu: the first-start dialog (privacy policy, user
// agreement, children's policy), the second dialog for those who decline, and the
// basic-mode notice. They form one node over the menu; each dialog is a group of
// sprites and labels shown and hidden together and laid out in the menu's window
// percentages. What a choice does to the menu (basic mode, telling the host, leaving)
// goes back to the menu through its hooks.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/SceneBase.h"

class ConsentDialogs : public eng::Node {
public:
    // Paths of the three documents on the document host.
    static constexpr const char* kPrivacyPolicyPath = "/html/yszc/yszc_plumtally_v10.html";
    static constexpr const char* kUserAgreementPath = "/html/yhxy/yhxy_plumtally.html";
    static constexpr const char* kChildrenPolicyPath = "/html/yszc/etyszc_plumtally.html";

    struct Hooks {
        std::function<void(bool agreed)> report;         // tell the host activity
        std::function<void(bool baseMode)> setBaseMode;  // store it and show or hide the adult buttons
        std::function<void()> leave;                     // the app ends shortly
        std::function<void()> decided;                   // agreed or chose basic mode
    };

    // Builds the three dialogs, hidden, with `screen`'s layout and texts.
    static ConsentDialogs* create(const SceneBase& screen, Hooks hooks);

    void showFirst();
    void hideFirst();
    void showSecond();
    void hideSecond();
    void showBaseModeNotice();
    void hideBaseModeNotice();
    bool isFirstShown() const { return firstShown; }
    bool isSecondShown() const { return secondShown; }
    bool isBaseModeNoticeShown() const { return baseShown; }

    // A touch on the menu while a dialog is up goes to that dialog (the first-start
    // dialog before the second, the second before the notice) and nothing else reacts.
    // False when no dialog is up.
    bool touchBegan(const eng::Vec2& point);

    eng::Sprite* getLeaveButton() const { return secondLeave; }

private:
    void build(const SceneBase& screen);
    eng::Label* addLabel(const SceneBase& screen, std::vector<eng::Node*>& group, const std::string& key,
                         float fontSize, float xPercent, float yPercent, const eng::Color3B& color,
                         const eng::Size& box = eng::Size::ZERO);
    eng::Sprite* addImage(const SceneBase& screen, std::vector<eng::Node*>& group, const std::string& file,
                          float xPercent, float yPercent, float factorX, float factorY);
    void touchFirst(const eng::Vec2& p);
    void touchSecond(const eng::Vec2& p);
    void touchBaseModeNotice(const eng::Vec2& p);
    static void chainRow(const SceneBase& screen, std::initializer_list<eng::Label*> row);
    static void setGroupVisible(std::vector<eng::Node*>& group, bool visible);
    static void openDocument(const char* path);

    Hooks hooks;
    bool firstShown = false, secondShown = false, baseShown = false;
    std::vector<eng::Node*> firstNodes, secondNodes, baseNodes;
    eng::Sprite* firstAgree = nullptr;
    eng::Sprite* firstDecline = nullptr;
    eng::Label* linkPrivacy = nullptr;
    eng::Label* linkAgreement = nullptr;
    eng::Label* linkChildren = nullptr;
    eng::Sprite* secondLeave = nullptr;
    eng::Sprite* secondBase = nullptr;
    eng::Sprite* secondAgree = nullptr;
    eng::Sprite* baseKeep = nullptr;
    eng::Sprite* baseViewPolicy = nullptr;
};
