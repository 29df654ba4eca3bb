/*
 * Lets an adult withdraw the privacy consent and then offers only the way out of the app. The
 * three buttons feed one click handler, which picks its step by the button's tag and by whether
 * the dialog is visible; that visibility stands for the withdrawal being done. Confirming runs the
 * whole withdrawal in one go, in a fixed order that lets a later start pick up an interrupted run,
 * and then shows the dialog, whose button ends the app after a short delay.
 */
#include "personal/CheHuiYszcSence.h"

#include "app/Routes.h"
#include "common/GameUtil.h"
#include "menu/ConsentReport.h"
#include "personal/Withdrawal.h"
#include "report/ActivityLog.h"

using namespace eng;

Scene* CheHuiYszcSence::createScene() { return makeSceneWith<CheHuiYszcSence>(); }

CheHuiYszcSence* CheHuiYszcSence::create() { return createAndInit<CheHuiYszcSence>(); }

namespace {
ui::Button* titledButton(const std::string& title, int tag) {
    ui::Button* button = ui::Button::create("my_btn_bg.png");
    if (!button) return nullptr;
    button->setTag(tag);
    button->setTitleText(title);
    button->setTitleFontSize(40);
    return button;
}
}  // namespace

bool CheHuiYszcSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    // Taken once, before anything is withdrawn, so the request names the user whatever the later
    // steps do to the stored settings.
    userId = UserDefault::getInstance()->getStringForKey("user_id", "");

    addBackground("del_account_bg.png");
    addLabel(text("my_btn_chtyyszc"), 60, 50, 72);
    Label* notice = Label::createWithSystemFont(text("my_chtyyszc_content"), "Arial", 50, Size(1200, 400),
                                                TextHAlignment::LEFT, TextVAlignment::TOP);
    if (notice) {
        notice->setTextColor(Color4B(0, 0, 0, 255));
        notice->setPosition(pct(50, 40));
        scaleToWindow(notice, 0.5f);
        addChild(notice);
    }
    auto onClick = [this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); };
    confirmBtn = titledButton(text("chtyyszc_btn_ok"), 1);
    cancelBtn = titledButton(text("chtyyszc_btn_cancel"), 2);
    const float xs[2] = {35, 65};
    ui::Button* both[2] = {confirmBtn, cancelBtn};
    for (int i = 0; i < 2; ++i) {
        if (!both[i]) continue;
        both[i]->setPosition(pct(xs[i], 10));
        scaleToWindow(both[i], 0.5f);
        both[i]->addTouchEventListener(onClick);
        addChild(both[i]);
    }
    initDialog();
    registerTouchAndKeys();
    schedule(2.0f);
    return true;
}

void CheHuiYszcSence::initDialog() {
    // Has to start out hidden: while it is visible the click handler ignores the confirm and
    // cancel tags.
    dialog = createDialogLayer();
    if (!dialog) return;
    Sprite* bg = Sprite::create("my_dialog_bg.png");
    if (!bg) bg = Sprite::create();
    if (bg) {
        bg->setPosition(dialogPct(50, 42));
        bg->setScale(0.9f);
        dialog->addChild(bg);
    }
    if (Label* title = Label::createWithSystemFont(text("chtyyszc_dialog_title"), "Arial", 70)) {
        title->setTextColor(Color4B(0, 0, 0, 255));
        title->setPosition(dialogPct(50, 50));
        title->setScale(0.5f);
        dialog->addChild(title);
    }
    exitBtn = titledButton(text("chtyyszc_dialog_btn_exit"), 3);
    if (exitBtn) {
        exitBtn->setPosition(dialogPct(50, 22));
        exitBtn->setScale(0.5f);
        exitBtn->addTouchEventListener([this](Ref* sender, ui::TouchEventType type) { onButtonClicked(sender, type); });
        dialog->addChild(exitBtn);
    }
}

void CheHuiYszcSence::update(float) {}

void CheHuiYszcSence::buttonSound() const {
    if (GameUtil::isSoundOpen) playButtonSound();
}

unsigned CheHuiYszcSence::commitRequest() { return withdrawal::queueRequest(userId); }

void CheHuiYszcSence::onHttpRequestCompleted(Ref*, Ref*) {}

void CheHuiYszcSence::callAndroid(bool agree) { reportConsent(agree); }

// Tags 1 and 2 count only before the withdrawal and tag 3 only after it, so a click on a button
// behind the visible dialog does nothing.
void CheHuiYszcSence::onButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    const bool withdrawn = isDialogShown();
    if (tag == 1 && !withdrawn) {
        buttonSound();
        // Put to sleep before the work starts, so a second click cannot queue a second request.
        if (confirmBtn) confirmBtn->setEnabled(false);
        // The marker first: a kill anywhere below leaves the rest to the next start.
        withdrawal::begin();
        // The ticket identifies the queued request and is handed to withdrawal::requested below,
        // so the request has to be queued before that step can be marked.
        const unsigned ticket = commitRequest();
        callAndroid(false);
        withdrawal::requested(ticket);  // from here on a kill leaves only the deletion to the next start
        ActivityLog::get().clearAll(true);  // nothing of this child stays, nor is kept from now on
        UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 0);
        // Last of the steps, after the record is cleared and the count reset, and still before the
        // dialog opens the way to the exit button.
        withdrawal::finish();
        if (dialog) dialog->setVisible(true);
    } else if (tag == 2 && !withdrawn) {
        buttonSound();
        goTo(Routes::personalCentre(), SceneTransition::Fade);
    } else if (tag == 3 && withdrawn) {
        buttonSound();
        doDelayExit();
    }
}

void CheHuiYszcSence::doDelayExit() {
    // The delay needs a node of this screen to run on. The confirm button is disabled by now but
    // can still run actions, and the screen itself stands in when the button could not be made.
    Node* holder = confirmBtn ? static_cast<Node*>(confirmBtn) : this;
    holder->runAction(
        Sequence::create(DelayTime::create(0.2f), CallFuncN::create([this](Node* n) { doDelayExitCallback(n); })));
}

void CheHuiYszcSence::doDelayExitCallback(Node*) { Director::getInstance()->end(); }

bool CheHuiYszcSence::onTouchBegan(Touch*, Event*) { return true; }

void CheHuiYszcSence::onKeyReleased(KeyCode keyCode, Event*) {
    // Once consent is withdrawn the only way on is the exit button.
    if (keyCode != KeyCode::KEY_BACK || isDialogShown()) return;
    keyback();
}

// Has no check of its own for the withdrawn state; onKeyReleased holds that check, so a new caller
// has to make it too.
void CheHuiYszcSence::keyback() {
    buttonSound();
    goTo(Routes::personalCentre(), SceneTransition::Fade);
}
