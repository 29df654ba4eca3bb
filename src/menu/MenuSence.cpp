#include "menu/MenuSence.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>

#include "report/ActivityLog.h"
#include "app/DateUtils.h"
#include "app/Routes.h"
#include "app/SceneStatics.h"
#include "app/GameUtil.h"
#include "app/Settings.h"
#include "engine/platform/Platform.h"
#include "menu/ConsentReport.h"


using namespace eng;

int MenuSence::baseModeConfirmShowdCount = SceneStatics::keep(MenuSence::baseModeConfirmShowdCount, 0);

namespace {
const char* const kParadeKey = "menu_parade";
constexpr int kGateCloseTag = 10;
constexpr int kDialogZ = 5;
}  // namespace

Scene* MenuSence::createScene() { return makeSceneWith<MenuSence>(); }

MenuSence* MenuSence::create() { return createAndInit<MenuSence>(); }

bool MenuSence::init() {
    if (!SenceBase::init()) return false;
    ActivityLog::get().gameLeft();

    AudioEngine* audio = AudioEngine::getInstance();
    if (GameUtil::isSoundOpen) {
        if (audio->isBackgroundMusicPlaying())
            audio->stopBackgroundMusic();
        else
            audio->setBackgroundMusicVolume(0.5f);
        audio->playBackgroundMusic("bgmusic_menu.mp3", true);
    }

    TextureCache* cache = Director::getInstance()->getTextureCache();
    soundOpenTex = cache->addImage("btn_sound_open.png");
    soundCloseTex = cache->addImage("btn_sound_close.png");
    UserDefault* store = UserDefault::getInstance();
    savedItemNo = store->getIntegerForKey("savedItemNo", 1);
    numCounter = 0;

    if (store->getStringForKey("user_id", "").empty()) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(DateUtils::getMillSecond()));
        store->setStringForKey("user_id", buf);
    }

    addBackground("menubg.png");
    soundBtn = addSprite(GameUtil::isSoundOpen ? "btn_sound_open.png" : "btn_sound_close.png", 7, 90, 1, 2);
    exitBtn = addSprite("btn_exit.png", 93, 90, 1, 2);
    startBtn = addSprite("btn_start1.png", 50, 42, 0.6f, 2);
    scaleBigToSmallRepeat(startBtn);
    sun = addSprite("sunshine.png", 50, 42, 0.7f, 1);
    rotate(sun, 2.0f);
    addTitleSprite();
    myBtn = addSprite("my_menu_btn.png", 95, 50, 0.3f, 0);
    scaleBigToSmallRepeat(myBtn);
    jubaoBtn = addSprite("c_jubao_show_btn.png", 5, 20, 0.3f, 3);
    scaleBigToSmallRepeat(jubaoBtn);
    beianBg = addSprite("app_beian_number_bg.png", 50, 3.9f, 1, 3);
    scaleToWindow(beianBg, 0.55f, 0.82f);
    beianLabel = addLabel(text("app_beian_number"), 36, 50, 3.9f, Color3B::WHITE, 0.5f, 3);
    yszcBtn1 = addSprite("yszc_showbtn1.png", 5, 50, 0.3f, 3);
    scaleBigToSmallRepeat(yszcBtn1);
    yszcBtn2 = addSprite("yszc_showbtn2.png", 5, 40, 0.3f, 3);
    scaleBigToSmallRepeat(yszcBtn2);

    buildFirstStartDialog();
    buildSecondStartDialog();
    accordAppUseTimeShowYszc();

    setBtn = addSprite("parentgate_menu_btn_set.png", 5, 30, 0.3f, 3);
    scaleBigToSmallRepeat(setBtn);

    initParentGateDialog();
    buildBaseModeConfirm();
    if (store->getBoolForKey("isBaseMode", false)) {
        if (myBtn) myBtn->setVisible(false);
        if (jubaoBtn) jubaoBtn->setVisible(false);
        if (baseModeConfirmShowdCount == 0) showBaseModeConfirm();
        ++baseModeConfirmShowdCount;
    }

    registerTouchAndKeys();
    schedule([this](float dt) { update(dt); }, 2.0f, kParadeKey);
    return true;
}

// ---- title and number parade ------------------------------------------------------------------

void MenuSence::addTitleSprite() {
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "title_", i, ".png");
        Sprite* letter = addSprite(buf, float(12 * i + 2), 169, 0.5f, 3);
        if (!letter) continue;
        letter->setTag(i);
        titleMap[i] = letter;
    }
    titleMove(1);
}

void MenuSence::titleMove(int i) {
    auto it = titleMap.find(i);
    if (it == titleMap.end()) return;
    Sprite* letter = it->second;
    Vec2 target(letter->getPositionX(), letter->getPositionY() - winSize.height);
    letter->runAction(Sequence::create(EaseExponentialOut::create(MoveTo::create(1.0f, target)),
                                       CallFuncN::create([this](Node* n) { titleMoveCallback(n); })));
}

void MenuSence::titleMoveCallback(Node* letter) {
    if (letter->getTag() + 1 <= 7) titleMove(letter->getTag() + 1);
}

Sprite* MenuSence::getTitleLetter(int i) const {
    auto it = titleMap.find(i);
    return it == titleMap.end() ? nullptr : it->second;
}

void MenuSence::update(float) {
    ++numCounter;
    if (numCounter > 9) numCounter = 1;
    addNumAnim(numCounter);
    if (!firstShown && !secondShown) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "n", numCounter, ".mp3");
        playEffect(buf);
    }
}

void MenuSence::addNumAnim(int number) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "num_", number, ".png");
    Sprite* num = addSprite(buf, 110, 10, 0.35f, 2);
    if (!num) return;
    num->setTag(100 + number);
    num->runAction(Sequence::create(JumpTo::create(8.0f, pct(-10, 10), 50.0f * sy(), 16), RemoveSelf::create()));
}

// ---- taps ----------------------------------------------------------------------------------------

bool MenuSence::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (gateDialog && gateDialog->isVisible()) return true;  // the gate's own buttons act
    if (firstShown) {
        touchFirstStartDialog(p);
        return true;
    }
    if (secondShown) {
        touchSecondStartDialog(p);
        return true;
    }
    if (baseConfirmShown) {
        touchBaseModeConfirm(p);
        return true;
    }
    touchMenuButtons(p);
    return true;
}

void MenuSence::playButtonSoundIfMusicOn() const {
    if (GameUtil::isSoundOpen) playButtonSound();
}

void MenuSence::touchMenuButtons(const Vec2& p) {
    if (hit(soundBtn, p)) {
        playButtonSound();
        toggleMusic();
    } else if (hit(exitBtn, p)) {
        Director::getInstance()->end();
    } else if (hitIfVisible(yszcBtn1, p) || hitIfVisible(yszcBtn2, p)) {
        playButtonSound();
        showFirstStartYszcAndYhxy();
    } else if (hitIfVisible(setBtn, p)) {
        playButtonSoundIfMusicOn();
        showParentGateDialog(1);
    } else if (hitIfVisible(myBtn, p)) {
        playButtonSound();
        goTo(Routes::personalCentre(), SceneTransition::Fade);
    } else if (hitIfVisible(jubaoBtn, p)) {
        playButtonSoundIfMusicOn();
        goTo(Routes::complaintForm(), SceneTransition::Fade);
    } else if (hitIfVisible(beianBg, p)) {
        playButtonSoundIfMusicOn();
        Platform::openURL(Settings::get().icpLookup);
    } else if (hit(startBtn, p)) {
        playButtonSoundIfMusicOn();
        if (UserDefault::getInstance()->getIntegerForKey("user_selectedd_parent_allow", 0) == 1)
            showParentGateDialog(2);
        else
            gotoGateSenceAndStartFCM();
    }
}

void MenuSence::toggleMusic() {
    AudioEngine* audio = AudioEngine::getInstance();
    if (GameUtil::isSoundOpen) {
        GameUtil::isSoundOpen = false;
        if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic(false);
        if (soundBtn && soundCloseTex) soundBtn->setTexture(soundCloseTex);
    } else {
        GameUtil::isSoundOpen = true;
        audio->playBackgroundMusic("bgmusic_menu.mp3", true);
        if (soundBtn && soundOpenTex) soundBtn->setTexture(soundOpenTex);
    }
}

void MenuSence::keyback() { Director::getInstance()->end(); }

// ---- consent dialogs and basic mode ---------------------------------------------------------------

Label* MenuSence::addDialogLabel(std::vector<Node*>& group, const std::string& key, float fontSize,
                                 float xPercent, float yPercent, const Color3B& color, const Size& box) {
    Label* label = Label::createWithSystemFont(text(key), "Arial", fontSize, box, TextHAlignment::LEFT,
                                               TextVAlignment::TOP);
    if (!label) return nullptr;
    label->setTextColor(Color4B(color));
    label->setPosition(pct(xPercent, yPercent));
    scaleToWindow(label, 0.5f);
    label->setVisible(false);
    addChild(label, kDialogZ);
    group.push_back(label);
    return label;
}

Sprite* MenuSence::addDialogSprite(std::vector<Node*>& group, const std::string& file, float xPercent,
                                   float yPercent, float factorX, float factorY) {
    Sprite* sprite = addSprite(file, xPercent, yPercent, 1, kDialogZ);
    if (!sprite) return nullptr;
    scaleToWindow(sprite, factorX, factorY);
    sprite->setVisible(false);
    group.push_back(sprite);
    return sprite;
}

void MenuSence::buildFirstStartDialog() {
    auto& g = firstNodes;
    const Color3B black = Color3B::BLACK, blue(0, 0, 255);
    addDialogSprite(g, "yszc_blackbg.png", 50, 50, 1, 1);
    addDialogSprite(g, "yszc_bg.png", 51, 47, 0.46f, 0.85f);
    addDialogLabel(g, "yszc_yyxy_title", 60, 50, 81, black);
    addDialogLabel(g, "yszc_yyxy_content", 38, 50, 47, black, Size(690, 500));
    addDialogLabel(g, "yszc_yyxy_dianjichakan", 38, 34, 34, black);
    linkPrivacy = addDialogLabel(g, "yszc_title", 38, 45, 34, blue);
    addDialogLabel(g, "yszc_yyxy_ji", 38, 53, 34, black);
    linkAgreement = addDialogLabel(g, "yhxy_title", 38, 61, 34, blue);
    addDialogLabel(g, "yszc_yyxy_dianjichakan", 38, 34, 24, black);
    linkChildren = addDialogLabel(g, "etyszc_title", 38, 47.5f, 24, blue);
    firstDecline = addDialogSprite(g, "yszc_btn_cancel.png", 37, 11, 0.5f, 0.5f);
    firstAgree = addDialogSprite(g, "yszc_btn_ok.png", 63, 11, 0.5f, 0.5f);
}

void MenuSence::buildSecondStartDialog() {
    auto& g = secondNodes;
    const Color3B black = Color3B::BLACK;
    addDialogSprite(g, "yszc_blackbg.png", 50, 50, 1, 1);
    addDialogSprite(g, "yszc_bg.png", 51, 39, 0.5f, 0.6f);
    addDialogLabel(g, "second_yszc_yhxy_title", 60, 49.5f, 61, black);
    addDialogLabel(g, "second_yszc_yyxy_content", 38, 50, 40, black, Size(790, 200));
    secondLeave = addDialogSprite(g, "yszc_btn_second_exit.png", 33, 19, 0.6f, 0.6f);
    secondBase = addDialogSprite(g, "yszc_btn_second_base.png", 50, 19, 0.6f, 0.6f);
    secondAgree = addDialogSprite(g, "yszc_btn_second_ok.png", 67, 19, 0.6f, 0.6f);
}

void MenuSence::buildBaseModeConfirm() {
    auto& g = baseNodes;
    addDialogSprite(g, "yszc_blackbg.png", 50, 50, 1, 1);
    addDialogSprite(g, "yszc_bg.png", 49.5f, 40, 0.5f, 0.4f);
    addDialogLabel(g, "basemode_content", 38, 51, 43, Color3B::BLACK, Size(790, 200));
    baseKeep = addDialogSprite(g, "yszc_base_use.png", 40, 31, 0.6f, 0.6f);
    baseViewPolicy = addDialogSprite(g, "yszc_base_showprivce.png", 60, 31, 0.6f, 0.6f);
}

void MenuSence::setGroupVisible(std::vector<Node*>& group, bool visible) {
    for (Node* n : group) n->setVisible(visible);
}

void MenuSence::showFirstStartYszcAndYhxy() {
    setGroupVisible(firstNodes, true);
    firstShown = true;
    consentAskedAgain();
}
void MenuSence::hideFirstStartYszcAndYhxy() {
    setGroupVisible(firstNodes, false);
    firstShown = false;
}
void MenuSence::showSecondStartYszcAndYhxy() {
    setGroupVisible(secondNodes, true);
    secondShown = true;
}
void MenuSence::hideSecondStartYszcAndYhxy() {
    setGroupVisible(secondNodes, false);
    secondShown = false;
}
void MenuSence::showBaseModeConfirm() {
    setGroupVisible(baseNodes, true);
    baseConfirmShown = true;
}
void MenuSence::hideBaseModeConfirm() {
    setGroupVisible(baseNodes, false);
    baseConfirmShown = false;
}

void MenuSence::setIsBaseMode(bool baseMode) {
    UserDefault::getInstance()->setBoolForKey("isBaseMode", baseMode);
    if (myBtn) myBtn->setVisible(!baseMode);
    if (jubaoBtn) jubaoBtn->setVisible(!baseMode);
    if (baseMode) ++baseModeConfirmShowdCount;
}

void MenuSence::accordAppUseTimeShowYszc() {
    UserDefault* store = UserDefault::getInstance();
    int n = store->getIntegerForKey("appUseTime_new", 0);
    // Saturate: after two billion starts the count must not wrap round to 0 and ask again.
    store->setIntegerForKey("appUseTime_new", n < 0x7fffffff ? n + 1 : n);
    if (n == 0) showFirstStartYszcAndYhxy();
}

void MenuSence::callAndroid(bool agreed) { reportConsent(agreed); }

void MenuSence::openDocument(const char* path) { Platform::openURL(Settings::get().docHost + path); }

bool MenuSence::touchFirstStartDialog(const Vec2& p) {
    if (hitIfVisible(firstAgree, p)) {
        playButtonSound();
        hideFirstStartYszcAndYhxy();
        callAndroid(true);
        setIsBaseMode(false);
    } else if (hit(firstDecline, p)) {
        playButtonSound();
        hideFirstStartYszcAndYhxy();
        showSecondStartYszcAndYhxy();
    } else if (hit(linkPrivacy, p)) {
        playButtonSound();
        openDocument(kPrivacyPolicyPath);
    } else if (hit(linkAgreement, p)) {
        playButtonSound();
        openDocument(kUserAgreementPath);
    } else if (hit(linkChildren, p)) {
        playButtonSoundIfMusicOn();
        openDocument(kChildrenPolicyPath);
    } else {
        return false;
    }
    return true;
}

bool MenuSence::touchSecondStartDialog(const Vec2& p) {
    if (hit(secondAgree, p)) {
        playButtonSound();
        hideSecondStartYszcAndYhxy();
        callAndroid(true);
        setIsBaseMode(false);
    } else if (hit(secondBase, p)) {
        playButtonSound();
        hideSecondStartYszcAndYhxy();
        callAndroid(false);
        setIsBaseMode(true);
    } else if (hit(secondLeave, p)) {
        setIsBaseMode(false);
        playButtonSound();
        hideSecondStartYszcAndYhxy();
        callAndroid(false);
        UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 0);
        doDelayExit();
    } else {
        return false;
    }
    return true;
}

bool MenuSence::touchBaseModeConfirm(const Vec2& p) {
    if (hit(baseKeep, p)) {
        playButtonSound();
        hideBaseModeConfirm();
    } else if (hit(baseViewPolicy, p)) {
        playButtonSound();
        hideBaseModeConfirm();
        showFirstStartYszcAndYhxy();
    } else {
        return false;
    }
    return true;
}

void MenuSence::doDelayExit() {
    Node* host = secondLeave ? static_cast<Node*>(secondLeave) : this;
    host->runAction(Sequence::create(DelayTime::create(0.2f),
                                     CallFuncN::create([this](Node* n) { doDelayExitCallback(n); })));
}

void MenuSence::doDelayExitCallback(Node*) { Director::getInstance()->end(); }

// ---- parent gate --------------------------------------------------------------------------------------

void MenuSence::initParentGateDialog() {
    gateDialog = createDialogLayer(true, 6);
    if (!gateDialog) return;
    auto clicked = [this](Ref* sender, ui::TouchEventType type) { onParentGateButtonClicked(sender, type); };

    if (Sprite* panel = Sprite::create("parentgate_dialog_bg.png")) {
        panel->setPosition(dialogPct(50, 43.5f));
        panel->setScale(0.88f, 0.45f);
        gateDialog->addChild(panel);
    }
    if (ui::Button* close = ui::Button::create("parentgate_dialog_btn_close.png")) {
        close->setPosition(dialogPct(80, 74));
        close->setScale(0.75f);
        close->setTag(kGateCloseTag);
        close->addTouchEventListener(clicked);
        gateDialog->addChild(close);
    }
    gateTitle = Label::createWithSystemFont(text("parentgate_title"), "Arial", 60);
    if (gateTitle) {
        gateTitle->setTextColor(Color4B::WHITE);
        gateTitle->setPosition(dialogPct(48.5f, 74.5f));
        gateTitle->setScale(0.5f);
        gateDialog->addChild(gateTitle);
    }
    const float xs[3] = {36, 50, 64};
    for (int i = 0; i < 3; ++i) {
        for (int row = 0; row < 2; ++row) {
            Label* label = Label::createWithSystemFont("", "Arial", 70);
            if (!label) continue;
            label->setTextColor(Color4B::BLACK);
            label->setPosition(dialogPct(xs[i], row == 0 ? 62 : 49.3f));
            label->setScale(0.5f);
            label->setTag(row == 0 ? 0 : -1);
            gateDialog->addChild(label);
            (row == 0 ? questionLabels : answerLabels)[i] = label;
        }
    }
    const float digitX[5] = {26, 38, 50, 62, 74};
    for (int d = 0; d <= 9; ++d) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "parentgate_num", d, ".png");
        ui::Button* digit = ui::Button::create(buf);
        if (!digit) continue;
        digit->setPosition(dialogPct(digitX[d % 5], d < 5 ? 34 : 19));
        digit->setScale(0.65f);
        digit->setTag(d);
        digit->addTouchEventListener(clicked);
        gateDialog->addChild(digit);
    }
}

void MenuSence::showParentGateDialog(int purpose) {
    if (!gateDialog) return;
    gatePurpose = purpose;
    gateDialog->setVisible(true);
    if (gateTitle) gateTitle->setString(text(purpose == 1 ? "parentgate_title_1" : "parentgate_title_2"));
    int digits[3];
    digits[0] = std::rand() % 10;
    do digits[1] = std::rand() % 10;
    while (digits[1] == digits[0]);
    do digits[2] = std::rand() % 10;
    while (digits[2] == digits[1]);
    for (int i = 0; i < 3; ++i) {
        if (!questionLabels[i]) continue;
        std::snprintf(buf, sizeof buf, "parentgate_cn_%d", digits[i]);
        questionLabels[i]->setString(text(buf));
        questionLabels[i]->setTag(digits[i]);
    }
    resetAnswerLabel();
}

void MenuSence::onParentGateButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    playButtonSound();
    int tag = button->getTag();
    if (tag == kGateCloseTag) {
        gateDialog->setVisible(false);
        return;
    }
    addAnswerAndCheck(tag);
}

void MenuSence::addAnswerAndCheck(int digit) {
    Label* empty = nullptr;
    for (Label* answer : answerLabels)
        if (answer && answer->getTag() == -1) {
            empty = answer;
            break;
        }
    if (!empty) {
        playEffect("ef_wrong2.mp3");
        return;
    }
    empty->setTag(digit);
    std::snprintf(buf, sizeof buf, "%d", digit);
    empty->setString(buf);
    bool right = true;
    for (int i = 0; i < 3; ++i) {
        if (!answerLabels[i] || answerLabels[i]->getTag() == -1) return;
        if (!questionLabels[i] || answerLabels[i]->getTag() != questionLabels[i]->getTag()) right = false;
    }
    playEffect(right ? "ef_right.mp3" : "ef_wrong.mp3");
    showResult(right);
}

void MenuSence::resetAnswerLabel() {
    for (Label* answer : answerLabels) {
        if (!answer) continue;
        answer->setTag(-1);
        answer->setString("");
    }
}

void MenuSence::showResult(bool right) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(
        right ? "parentgate_result_right.png" : "parentgate_result_wrong.png");
    Sprite* mark = texture ? Sprite::createWithTexture(texture) : Sprite::create();
    if (!mark) return;
    mark->setPosition(dialogPct(75, 49.3f));
    mark->setScale(0.45f);
    mark->setTag(right ? 1 : 0);
    gateDialog->addChild(mark);
    mark->runAction(Sequence::create(Blink::create(1.2f, 3),
                                     CallFuncN::create([this](Node* n) { showResultCallback(n); })));
}

void MenuSence::showResultCallback(Node* mark) {
    bool right = mark->getTag() == 1;
    mark->removeFromParentAndCleanup(true);
    if (!right) {
        resetAnswerLabel();
        return;
    }
    gateDialog->setVisible(false);
    if (gatePurpose == 1)
        goTo(Routes::playTimeSettings(), SceneTransition::Fade);
    else if (gatePurpose == 2)
        gotoGateSenceAndStartFCM();
}

// ---- play-time limit ----------------------------------------------------------------------------------

void MenuSence::gotoGateSenceAndStartFCM() {
    if (!GameUtil::isFcmThreadStart) {
        GameUtil::isFcmThreadStart = true;
        // The settings slider stores 0..170; a damaged store must not overflow the sum.
        GameUtil::fcmMinute = std::clamp(UserDefault::getInstance()->getIntegerForKey("user_selectedd_percent", 80), 0, 170) + 10;
        std::shared_ptr<Clock> clock = Director::getInstance()->getClockShared();
        double startedAt = clock ? clock->monotonic() : 0.0;
        try {
            std::thread(startFangChenMiThread, GameUtil::fcmMinute, std::move(clock), startedAt,
                        GameUtil::processGeneration)
                .detach();
        } catch (const std::system_error& e) {
            // Without a worker there is no limit this run; the child plays on.
            std::cerr << "plumtally: play-time timer not started: " << e.what() << "\n";
        }
    }
    unschedule(kParadeKey);
    AudioEngine::getInstance()->stopAllEffects();
    playButtonSound();
    goTo(Routes::gameList(savedItemNo), SceneTransition::Fade);
}

void MenuSence::startFangChenMiThread(int minutes, std::shared_ptr<Clock> clock, double startedAt,
                                      int generation) {
    if (!clock) return;
    const double limit = minutes > 0 ? minutes * 60.0 : 0.0;
    // Sleeps are measured from the start, so a worker that runs late does not push the
    // end further out. A false return means the engine is shutting down.
    double remaining = startedAt + limit - clock->monotonic();
    if (remaining > 0 && !clock->sleepFor(remaining)) return;

    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->performFunctionInMainThread([generation] {
        if (generation != GameUtil::processGeneration) return;
        AudioEngine* audio = AudioEngine::getInstance();
        audio->stopAllEffects();
        if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
        audio->playBackgroundMusic("parentgate_fcm_timeup.mp3", false);
    });

    remaining = startedAt + limit + 4.0 - clock->monotonic();
    if (remaining > 0 && !clock->sleepFor(remaining)) return;
    scheduler->performFunctionInMainThread([generation] {
        if (generation != GameUtil::processGeneration) return;
        Director::getInstance()->end();
    });
}
