// The home screen: the title that drops in, the number parade, the side buttons, and
// the dialogs an adult meets here (privacy consent, the basic-mode notice and the
// parent gate). Entering the game list starts the play-time timer once per run.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "app/SenceBase.h"

namespace eng {
class Clock;
}

class MenuSence : public SenceBase {
public:
    static int baseModeConfirmShowdCount;  // basic-mode notice considered in this process

    static eng::Scene* createScene();
    static MenuSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    // ---- title and number parade ------------------------------------------------------
    void addTitleSprite();
    void titleMove(int letter);
    void titleMoveCallback(eng::Node* letter);
    void addNumAnim(int number);

    // ---- consent and basic mode ---------------------------------------------------------
    void showFirstStartYszcAndYhxy();
    void hideFirstStartYszcAndYhxy();
    void showSecondStartYszcAndYhxy();
    void hideSecondStartYszcAndYhxy();
    void showBaseModeConfirm();
    void hideBaseModeConfirm();
    void setIsBaseMode(bool baseMode);
    void accordAppUseTimeShowYszc();
    void callAndroid(bool agreed);
    void doDelayExit();
    void doDelayExitCallback(eng::Node* node);

    // ---- parent gate -------------------------------------------------------------------
    void initParentGateDialog();
    void showParentGateDialog(int purpose);
    void onParentGateButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);
    void addAnswerAndCheck(int digit);
    void resetAnswerLabel();
    void showResult(bool right);
    void showResultCallback(eng::Node* mark);

    // ---- play-time limit ---------------------------------------------------------------------
    void gotoGateSenceAndStartFCM();
    // Body of the play-time worker. It gets everything it needs as arguments and never
    // touches the menu, which is usually gone long before the limit runs out.
    // `startedAt` is the clock's reading when the list was first opened.
    static void startFangChenMiThread(int minutes, std::shared_ptr<eng::Clock> clock, double startedAt,
                                      int generation);

    // ---- observations for tests and the step player ------------------------------------------
    bool isFirstStartShown() const { return firstShown; }
    bool isSecondStartShown() const { return secondShown; }
    bool isBaseModeConfirmShown() const { return baseConfirmShown; }
    bool isParentGateShown() const { return gateDialog && gateDialog->isVisible(); }
    int getParentGatePurpose() const { return gatePurpose; }
    int questionDigit(int i) const { return questionLabels[i] ? questionLabels[i]->getTag() : -1; }
    int answerDigit(int i) const { return answerLabels[i] ? answerLabels[i]->getTag() : -1; }
    eng::ui::Layout* getParentGateDialog() const { return gateDialog; }
    eng::Sprite* getSoundButton() const { return soundBtn; }
    eng::Sprite* getStartButton() const { return startBtn; }
    eng::Sprite* getPersonalButton() const { return myBtn; }
    eng::Sprite* getComplaintButton() const { return jubaoBtn; }
    eng::Sprite* getSettingsButton() const { return setBtn; }
    eng::Sprite* getTitleLetter(int i) const;

    // Paths of the three documents on the document host.
    static constexpr const char* kPrivacyPolicyPath = "/html/yszc/yszc_plumtally_v10.html";
    static constexpr const char* kUserAgreementPath = "/html/yhxy/yhxy_plumtally.html";
    static constexpr const char* kChildrenPolicyPath = "/html/yszc/etyszc_plumtally.html";

private:
    eng::Label* addDialogLabel(std::vector<eng::Node*>& group, const std::string& key, float fontSize,
                               float xPercent, float yPercent, const eng::Color3B& color,
                               const eng::Size& box = eng::Size::ZERO);
    eng::Sprite* addDialogSprite(std::vector<eng::Node*>& group, const std::string& file, float xPercent,
                                 float yPercent, float factorX, float factorY);
    void buildFirstStartDialog();
    void buildSecondStartDialog();
    void buildBaseModeConfirm();
    static void setGroupVisible(std::vector<eng::Node*>& group, bool visible);
    bool touchFirstStartDialog(const eng::Vec2& p);
    bool touchSecondStartDialog(const eng::Vec2& p);
    bool touchBaseModeConfirm(const eng::Vec2& p);
    void touchMenuButtons(const eng::Vec2& p);
    void toggleMusic();
    static void openDocument(const char* path);
    void playButtonSoundIfMusicOn() const;

    eng::Texture2D* soundOpenTex = nullptr;
    eng::Texture2D* soundCloseTex = nullptr;
    eng::Sprite* soundBtn = nullptr;
    eng::Sprite* exitBtn = nullptr;
    eng::Sprite* startBtn = nullptr;
    eng::Sprite* sun = nullptr;
    eng::Sprite* myBtn = nullptr;
    eng::Sprite* jubaoBtn = nullptr;
    eng::Sprite* beianBg = nullptr;
    eng::Label* beianLabel = nullptr;
    eng::Sprite* yszcBtn1 = nullptr;
    eng::Sprite* yszcBtn2 = nullptr;
    eng::Sprite* setBtn = nullptr;

    int savedItemNo = 1;
    int32_t numCounter = 0;
    std::map<int, eng::Sprite*> titleMap;

    // Consent dialogs and the basic-mode notice (all nodes at z 5, hidden at first).
    bool firstShown = false, secondShown = false, baseConfirmShown = false;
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

    // Parent gate.
    eng::ui::Layout* gateDialog = nullptr;
    eng::Label* gateTitle = nullptr;
    eng::Label* questionLabels[3] = {};
    eng::Label* answerLabels[3] = {};
    int32_t gatePurpose = 0;
};
