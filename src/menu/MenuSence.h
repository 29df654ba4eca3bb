// The home screen: the title that drops in, the number parade, the side buttons, and
// the dialogs an adult meets here, each a node of its own that the menu owns: the
// privacy consent dialogs with the basic-mode notice (ConsentDialogs) and the parent
// gate (ParentGateDialog). Entering the game list starts the play-time timer once per run.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "common/SceneBase.h"
#include "menu/ChildChooser.h"
#include "menu/ConsentDialogs.h"
#include "menu/ParentGateDialog.h"

namespace eng {
class Clock;
}

class MenuSence : public SceneBase {
public:
    static int baseModeConfirmShowdCount;  // basic-mode notice considered in this process

    static eng::Scene* createScene();
    static MenuSence* create();
    // The pictures the menu and its dialogs show that are not in the loading screen's
    // list: the loading screen has them decoded beside its own, so the menu does not
    // decode them itself between the last report and its first frame.
    static std::vector<std::string> ownPictures();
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
    // Agree or basic mode was chosen: the start count leaves 0, so later starts stop asking.
    void consentDecided();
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
    static void startFangChenMiOnMainLoop(int minutes, std::shared_ptr<eng::Clock> clock, double startedAt,
                                          int generation);
    static void fangChenMiTimeUp(int generation);
    static void fangChenMiEnd(int generation);

    // ---- observations for tests and the step player ------------------------------------------
    bool isFirstStartShown() const;
    bool isSecondStartShown() const;
    bool isBaseModeConfirmShown() const;
    bool isParentGateShown() const;
    int getParentGatePurpose() const;
    int questionDigit(int i) const;
    int answerDigit(int i) const;
    eng::ui::Layout* getParentGateDialog() const;
    ConsentDialogs* getConsentDialogs() const { return consent; }
    ChildChooser* getChildChooser() const { return chooser; }
    eng::Sprite* getChildButton() const { return childBtn; }
    bool isChildChooserShown() const;
    ParentGateDialog* getParentGateNode() const { return gate; }
    eng::Sprite* getSoundButton() const { return soundBtn; }
    eng::Sprite* getStartButton() const { return startBtn; }
    eng::Sprite* getPersonalButton() const { return myBtn; }
    eng::Sprite* getComplaintButton() const { return complaintBtn; }
    eng::Sprite* getSettingsButton() const { return setBtn; }
    eng::Sprite* getTitleLetter(int i) const;

    // Paths of the three documents on the document host.
    static constexpr const char* kPrivacyPolicyPath = ConsentDialogs::kPrivacyPolicyPath;
    static constexpr const char* kUserAgreementPath = ConsentDialogs::kUserAgreementPath;
    static constexpr const char* kChildrenPolicyPath = ConsentDialogs::kChildrenPolicyPath;

private:
    void buildConsentDialogs();
    void initChildChooser();
    void askWhoPlaysWhenDue();
    void showChosenChild();
    void touchMenuButtons(const eng::Vec2& p);
    void toggleMusic();
    void playButtonSoundIfMusicOn() const;

    eng::Texture2D* soundOpenTex = nullptr;
    eng::Texture2D* soundCloseTex = nullptr;
    eng::Sprite* soundBtn = nullptr;
    eng::Sprite* exitBtn = nullptr;
    eng::Sprite* startBtn = nullptr;
    eng::Sprite* sun = nullptr;
    eng::Sprite* myBtn = nullptr;
    eng::Sprite* complaintBtn = nullptr;
    eng::Sprite* beianBg = nullptr;
    eng::Label* beianLabel = nullptr;
    eng::Sprite* privacyBtn1 = nullptr;
    eng::Sprite* privacyBtn2 = nullptr;
    eng::Sprite* setBtn = nullptr;

    int savedItemNo = 1;
    int32_t numCounter = 0;
    std::map<int, eng::Sprite*> titleMap;

    ConsentDialogs* consent = nullptr;  // z 5, hidden at first
    ParentGateDialog* gate = nullptr;         // z 6
    ChildChooser* chooser = nullptr;          // z 7
    eng::Sprite* childBtn = nullptr;          // the chosen child's face, with two or more children
};
