/*
 * Builds the main menu and decides what may happen on it: consent first, then who is playing, then
 * the buttons. The consent dialogs, the parent gate and the child chooser are separate nodes that
 * report back through callbacks, and a touch is offered to them before the menu's own buttons.
 * Their progress is kept in UserDefault, where an appUseTime_new of 0 means that no consent
 * decision has been made. Starting a game also starts the play-time timer, which runs on after
 * this scene is gone and therefore uses static functions and copied values.
 */
#include "menu/MenuSence.h"
#include "common/Children.h"
#include "common/LevelProgress.h"
#include "menu/ChildChooser.h"

#include "engine/core/HostThreads.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/Routes.h"
#include "common/DateUtils.h"
#include "common/GameUtil.h"
#include "common/SceneStatics.h"
#include "common/Settings.h"
#include "engine/platform/Platform.h"
#include "menu/ConsentReport.h"
#include "report/ActivityLog.h"


using namespace eng;

// Shared by all menu objects: the basic-mode notice appears while this is 0, and a menu built
// later in the same run finds it raised and stays quiet.
int MenuSence::baseModeConfirmShowdCount = SceneStatics::keep(MenuSence::baseModeConfirmShowdCount, 0);

namespace {
// The name under which the parade timer is scheduled; gotoGateSenceAndStartFCM stops it by the
// same name.
const char* const kParadeKey = "menu_parade";
// The sprites that init places itself use z orders 0 to 3, so the overlays from 5 up are drawn
// over them.
constexpr int kDialogZ = 5;  // the consent dialogs
constexpr int kChooserZ = 7;  // who is playing, over everything once consent is decided
const char* const kChooserKey = "menu_who_plays";
constexpr int kGateZ = 6;    // the parent gate, over them
}  // namespace

Scene* MenuSence::createScene() { return makeSceneWith<MenuSence>(); }

MenuSence* MenuSence::create() { return createAndInit<MenuSence>(); }

std::vector<std::string> MenuSence::ownPictures() {
    std::vector<std::string> files = {"my_menu_btn.png",        "c_jubao_show_btn.png",      "app_beian_number_bg.png",
                                      "yszc_base_use.png",      "yszc_base_showprivce.png",  "parentgate_menu_btn_set.png",
                                      "parentgate_dialog_bg.png", "parentgate_dialog_btn_close.png"};
    // Adds the ten digit pictures, parentgate_num0.png to parentgate_num9.png, to the eight names
    // above.
    for (int d = 0; d <= 9; ++d) files.push_back("parentgate_num" + std::to_string(d) + ".png");
    return files;
}

bool MenuSence::init() {
    if (!SceneBase::init()) return false;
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
    // Both textures are fetched now, so that toggleMusic can swap the picture on the existing
    // sprite.
    soundOpenTex = cache->addImage("btn_sound_open.png");
    soundCloseTex = cache->addImage("btn_sound_close.png");
    UserDefault* store = UserDefault::getInstance();
    // The item handed to the game list on start; it is read again when another child is chosen.
    savedItemNo = LevelProgress::savedItem();
    numCounter = 0;

    // The id is made once from the current time in milliseconds and then kept; later menus find it
    // stored and leave it alone.
    if (store->getStringForKey("user_id", "").empty()) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(DateUtils::getMillSecond()));
        store->setStringForKey("user_id", buf);
    }

    addBackground("menubg.png");
    soundBtn = addSprite(GameUtil::isSoundOpen ? "btn_sound_open.png" : "btn_sound_close.png", 7, 90, 1, 2);
    exitBtn = addSprite("btn_exit.png", 93, 90, 1, 2);
    startBtn = addSprite("btn_start1.png", 50, 42, 0.6f, 2);
    scaleBigToSmallRepeat(startBtn);
    // Shares the start button's position but has a lower z order, so it turns behind it.
    sun = addSprite("sunshine.png", 50, 42, 0.7f, 1);
    rotate(sun, 2.0f);
    addTitleSprite();
    myBtn = addSprite("my_menu_btn.png", 95, 50, 0.3f, 0);
    scaleBigToSmallRepeat(myBtn);
    complaintBtn = addSprite("c_jubao_show_btn.png", 5, 20, 0.3f, 3);
    scaleBigToSmallRepeat(complaintBtn);
    beianBg = addSprite("app_beian_number_bg.png", 50, 3.9f, 1, 3);
    scaleToWindow(beianBg, 0.55f, 0.82f);
    beianLabel = addLabel(text("app_beian_number"), 36, 50, 3.9f, Color3B::WHITE, 0.5f, 3);
    privacyBtn1 = addSprite("yszc_showbtn1.png", 5, 50, 0.3f, 3);
    scaleBigToSmallRepeat(privacyBtn1);
    privacyBtn2 = addSprite("yszc_showbtn2.png", 5, 40, 0.3f, 3);
    scaleBigToSmallRepeat(privacyBtn2);

    // The dialogs must exist before the next call, which may open the first one. Both must come
    // before the basic-mode check below, which asks whether a consent dialog is open.
    buildConsentDialogs();
    accordAppUseTimeShowYszc();

    setBtn = addSprite("parentgate_menu_btn_set.png", 5, 30, 0.3f, 3);
    scaleBigToSmallRepeat(setBtn);

    initParentGateDialog();
    if (store->getBoolForKey("isBaseMode", false)) {
        // Hidden directly rather than through setIsBaseMode, which would also raise the count and
        // so suppress the notice decided just below.
        if (myBtn) myBtn->setVisible(false);
        if (complaintBtn) complaintBtn->setVisible(false);
        // One dialog at a time: a consent dialog that asks again comes first, and whatever
        // is chosen there (agree, or basic mode once more) leaves nothing to notify.
        if (baseModeConfirmShowdCount == 0 && !isFirstStartShown() && !isSecondStartShown()) showBaseModeConfirm();
        ++baseModeConfirmShowdCount;
    }

    // Comes after the consent dialogs and the gate, because its first check already asks whether
    // one of them is open.
    initChildChooser();
    registerTouchAndKeys();
    schedule([this](float dt) { update(dt); }, 2.0f, kParadeKey);
    return true;
}

// ---- title and number parade ------------------------------------------------------------------

void MenuSence::addTitleSprite() {
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "title_", i, ".png");
        // The letters start one window height too high: x runs from 14% to 86% in steps of 12, and
        // y is 169%, above the top edge.
        Sprite* letter = addSprite(buf, float(12 * i + 2), 169, 0.5f, 3);
        if (!letter) continue;
        // titleMoveCallback reads the tag to find out which letter comes next.
        letter->setTag(i);
        titleMap[i] = letter;
    }
    // Starts the first letter; the others follow one after another through the callback.
    titleMove(1);
}

void MenuSence::titleMove(int i) {
    auto it = titleMap.find(i);
    if (it == titleMap.end()) return;
    Sprite* letter = it->second;
    // Moves down by exactly one window height, so a letter placed at 169% lands at 69%.
    Vec2 target(letter->getPositionX(), letter->getPositionY() - winSize.height);
    // Each drop takes one second and then hands the letter to the callback, so seven letters take
    // about seven seconds.
    letter->runAction(Sequence::create(EaseExponentialOut::create(MoveTo::create(1.0f, target)),
                                       CallFuncN::create([this](Node* n) { titleMoveCallback(n); })));
}

void MenuSence::titleMoveCallback(Node* letter) {
    // Letter 7 would lead to 8, which does not exist, so the chain ends there.
    if (letter->getTag() + 1 <= 7) titleMove(letter->getTag() + 1);
}

Sprite* MenuSence::getTitleLetter(int i) const {
    auto it = titleMap.find(i);
    return it == titleMap.end() ? nullptr : it->second;
}

void MenuSence::update(float) {
    ++numCounter;
    // Counts 1 to 9 and starts over: init sets 0, so the first tick shows 1, and the tick after 9
    // shows 1 again.
    if (numCounter > 9) numCounter = 1;
    addNumAnim(numCounter);
    // The numbers keep walking behind an open consent dialog, but they are not spoken over it.
    if (!isFirstStartShown() && !isSecondStartShown()) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "n", numCounter, ".mp3");
        playEffect(buf);
    }
}

void MenuSence::addNumAnim(int number) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "num_", number, ".png");
    // Starts beyond the right edge at 110% and leaves at -10%, so it neither appears nor vanishes
    // in view.
    Sprite* num = addSprite(buf, 110, 10, 0.35f, 2);
    if (!num) return;
    // Tags 101 to 109 stay clear of the title letters, which use 1 to 7.
    num->setTag(100 + number);
    // Sixteen hops in eight seconds make half a second a hop. A new number comes every two
    // seconds, so about four are under way at once; RemoveSelf keeps finished ones from piling up.
    num->runAction(Sequence::create(JumpTo::create(8.0f, pct(-10, 10), 50.0f * sy(), 16), RemoveSelf::create()));
}

// ---- taps ----------------------------------------------------------------------------------------

bool MenuSence::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    // The gate and the chooser get their touches through their own widgets; returning here keeps
    // the same touch from also reaching a menu button underneath.
    if (isParentGateShown()) return true;        // the gate's own buttons act
    if (isChildChooserShown()) return true;      // so do the children's cards
    if (consent && consent->touchBegan(p)) return true;  // an open dialog takes every touch
    touchMenuButtons(p);
    return true;
}

void MenuSence::playButtonSoundIfMusicOn() const {
    if (GameUtil::isSoundOpen) playButtonSound();
}

void MenuSence::touchMenuButtons(const Vec2& p) {
    // The first match wins, so where two areas overlap the earlier test decides. The start button
    // comes last and gives way to all the others.
    if (hitIfVisible(childBtn, p)) {
        playButtonSound();
        // No null check is needed: childBtn is created by showChosenChild, which runs only once
        // the chooser exists.
        chooser->show();
    } else if (hit(soundBtn, p)) {
        playButtonSound();
        toggleMusic();
    } else if (hit(exitBtn, p)) {
        Director::getInstance()->end();
    } else if (hitIfVisible(privacyBtn1, p) || hitIfVisible(privacyBtn2, p)) {
        playButtonSound();
        // The privacy buttons reopen the first-start dialog at any time; a decision made there
        // again leaves the start count as it is.
        showFirstStartYszcAndYhxy();
    } else if (hitIfVisible(setBtn, p)) {
        playButtonSoundIfMusicOn();
        // Purpose 1 leads to the play-time settings after a right answer, purpose 2 to the game
        // list.
        showParentGateDialog(1);
    } else if (hitIfVisible(myBtn, p)) {
        playButtonSound();
        goTo(Routes::personalCentre(), SceneTransition::Fade);
    } else if (hitIfVisible(complaintBtn, p)) {
        playButtonSoundIfMusicOn();
        goTo(Routes::complaintForm(), SceneTransition::Fade);
    } else if (hitIfVisible(beianBg, p)) {
        playButtonSoundIfMusicOn();
        Platform::openURL(Settings::get().icpLookup);
    } else if (hit(startBtn, p)) {
        playButtonSoundIfMusicOn();
        // 1 is the index of the second radio button on the settings screen; with any other value
        // the game list opens without the gate.
        if (UserDefault::getInstance()->getIntegerForKey("user_selectedd_parent_allow", 0) == 1)
            showParentGateDialog(2);
        else
            gotoGateSenceAndStartFCM();
    }
}

void MenuSence::toggleMusic() {
    // The flag lives in GameUtil and not in this object, so the choice still holds when the menu
    // is built again.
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

// Back ends the app from here even while a dialog is open.
void MenuSence::keyback() { Director::getInstance()->end(); }

// ---- consent dialogs and basic mode ---------------------------------------------------------------
// The dialogs are a node of their own (ConsentDialogs); the menu keeps the names it is
// driven by and what a choice does to the menu itself.

void MenuSence::buildConsentDialogs() {
    // The hooks capture this menu, so the dialogs must not outlive it; adding them as its child
    // ties them to it.
    consent = ConsentDialogs::create(*this, {
                                                .report = [this](bool agreed) { callAndroid(agreed); },
                                                .setBaseMode = [this](bool baseMode) { setIsBaseMode(baseMode); },
                                                .leave = [this] { doDelayExit(); },
                                                .decided = [this] { consentDecided(); },
                                            });
    if (consent) addChild(consent, kDialogZ);
}

void MenuSence::showFirstStartYszcAndYhxy() {
    if (consent) consent->showFirst();
}
void MenuSence::hideFirstStartYszcAndYhxy() {
    if (consent) consent->hideFirst();
}
void MenuSence::showSecondStartYszcAndYhxy() {
    if (consent) consent->showSecond();
}
void MenuSence::hideSecondStartYszcAndYhxy() {
    if (consent) consent->hideSecond();
}
void MenuSence::showBaseModeConfirm() {
    if (consent) consent->showBaseModeNotice();
}
void MenuSence::hideBaseModeConfirm() {
    if (consent) consent->hideBaseModeNotice();
}

bool MenuSence::isFirstStartShown() const { return consent && consent->isFirstShown(); }
bool MenuSence::isSecondStartShown() const { return consent && consent->isSecondShown(); }
bool MenuSence::isBaseModeConfirmShown() const { return consent && consent->isBaseModeNoticeShown(); }

// Stores the mode and applies it to the buttons at once, so no rebuild of the menu is needed.
void MenuSence::setIsBaseMode(bool baseMode) {
    UserDefault::getInstance()->setBoolForKey("isBaseMode", baseMode);
    if (myBtn) myBtn->setVisible(!baseMode);
    if (complaintBtn) complaintBtn->setVisible(!baseMode);
    // Whoever has just chosen basic mode knows about it, so raising the count keeps the notice
    // away when the menu is next built.
    if (baseMode) ++baseModeConfirmShowdCount;
}

void MenuSence::accordAppUseTimeShowYszc() {
    UserDefault* store = UserDefault::getInstance();
    // This runs from init, so it counts menus built rather than launches: coming back from another
    // screen raises it too.
    int n = store->getIntegerForKey("appUseTime_new", 0);
    // A count of 0 stays 0 until a decision is made (consentDecided): a start that ends at a
    // consent dialog by Back, a closed window or a kill has given no consent and asks again.
    if (n == 0) {
        showFirstStartYszcAndYhxy();
        return;
    }
    // Saturate: after two billion starts the count must not wrap round to 0 and ask again.
    store->setIntegerForKey("appUseTime_new", n < 0x7fffffff ? n + 1 : n);
}

// ---- who is playing ------------------------------------------------------------------------

void MenuSence::initChildChooser() {
    chooser = ChildChooser::create(*this, [this](int folder) {
        // What this child did so far is logged as theirs before the next one plays.
        ActivityLog::get().flush();
        // The order matters: the log is flushed while the previous child is still current, and the
        // saved item is read after the switch, or start would pass on the item read before it.
        Children::choose(folder);
        savedItemNo = LevelProgress::savedItem();
        showChosenChild();
    });
    if (!chooser) return;
    addChild(chooser, kChooserZ);
    // A child chosen before this menu was built shows at once, without a new question.
    showChosenChild();
    // Asked as soon as nothing else is open: consent first, then who is playing.
    schedule([this](float) { askWhoPlaysWhenDue(); }, 0.1f, kChooserKey);
    // Checks now instead of waiting for the first tick. The timer goes on running afterwards, and
    // its ticks return early once a child is chosen.
    askWhoPlaysWhenDue();
}

bool MenuSence::isChildChooserShown() const { return chooser && chooser->isShown(); }

void MenuSence::askWhoPlaysWhenDue() {
    // With fewer than two children there is nothing to ask, and once one is chosen the question
    // does not open by itself again.
    if (!chooser || chooser->isShown() || Children::isChosen() || Children::all().size() < 2) return;
    // Asked separately from the dialogs' visibility, so the question waits for a stored decision
    // and not merely for the moment when no dialog is showing.
    if (UserDefault::getInstance()->getIntegerForKey("appUseTime_new", 0) == 0) return;  // not decided yet
    // Tried again on the next tick, so the question opens shortly after the last of these closes.
    if (isFirstStartShown() || isSecondStartShown() || isBaseModeConfirmShown() || isParentGateShown()) return;
    chooser->show();
}

// With two or more children the chosen one's face stands in the menu; a tap asks again.
void MenuSence::showChosenChild() {
    const bool several = Children::all().size() >= 2;
    const auto child = Children::find(Children::current());
    // Covers a current child that is no longer found as well as one that is current without having
    // been chosen.
    if (!several || !child || !Children::isChosen()) {
        if (childBtn) childBtn->setVisible(false);
        return;
    }
    // The picture depends on the child, so the old sprite is taken out and a new one built;
    // otherwise the faces would stack up.
    if (childBtn) childBtn->removeFromParent();
    childBtn = addSprite(Children::faceFile(child->picture), 22, 89, 0.34f, 3);
}

void MenuSence::consentDecided() {
    UserDefault* store = UserDefault::getInstance();
    // Raises 0 to 1 and nothing else: a user at 12 who reopens the dialog and agrees stays at 12.
    // The next menu built then finds 1, does not ask, and counts on to 2.
    if (store->getIntegerForKey("appUseTime_new", 0) == 0) store->setIntegerForKey("appUseTime_new", 1);
}

void MenuSence::callAndroid(bool agreed) { reportConsent(agreed); }

void MenuSence::doDelayExit() {
    // An action needs a node to run on: the dialog's leave button if there is one, otherwise the
    // menu itself. The callback ignores which it was and ends the app after 0.2 seconds.
    Node* host = consent && consent->getLeaveButton() ? static_cast<Node*>(consent->getLeaveButton()) : this;
    host->runAction(Sequence::create(DelayTime::create(0.2f),
                                     CallFuncN::create([this](Node* n) { doDelayExitCallback(n); })));
}

void MenuSence::doDelayExitCallback(Node*) { Director::getInstance()->end(); }

// ---- parent gate --------------------------------------------------------------------------------------
// The gate is a node of its own (ParentGateDialog); a right answer comes back here as its purpose.

void MenuSence::initParentGateDialog() {
    // Called with the purpose that was given to show, so the gate itself need not know where an
    // answer leads. A purpose other than 1 or 2 does nothing.
    gate = ParentGateDialog::create(*this, [this](int purpose) {
        if (purpose == 1)
            goTo(Routes::playTimeSettings(), SceneTransition::Fade);
        else if (purpose == 2)
            gotoGateSenceAndStartFCM();
    });
    if (gate) addChild(gate, kGateZ);
}

void MenuSence::showParentGateDialog(int purpose) {
    if (gate) gate->show(purpose);
}
// This and the following methods pass the call on to the gate and do nothing when it could not be
// created.
void MenuSence::onParentGateButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (gate) gate->onButtonClicked(sender, type);
}
void MenuSence::addAnswerAndCheck(int digit) {
    if (gate) gate->addAnswerAndCheck(digit);
}
void MenuSence::resetAnswerLabel() {
    if (gate) gate->resetAnswer();
}
void MenuSence::showResult(bool right) {
    if (gate) gate->showResult(right);
}
void MenuSence::showResultCallback(Node* mark) {
    if (gate) gate->showResultCallback(mark);
}

bool MenuSence::isParentGateShown() const { return gate && gate->isShown(); }
// Without a gate the purpose is 0, which stands for neither destination, and the digits are -1,
// which no real digit can be.
int MenuSence::getParentGatePurpose() const { return gate ? gate->getPurpose() : 0; }
int MenuSence::questionDigit(int i) const { return gate ? gate->questionDigit(i) : -1; }
int MenuSence::answerDigit(int i) const { return gate ? gate->answerDigit(i) : -1; }
ui::Layout* MenuSence::getParentGateDialog() const { return gate ? gate->getDialog() : nullptr; }

// ---- play-time limit ----------------------------------------------------------------------------------

void MenuSence::gotoGateSenceAndStartFCM() {
    // One timer per run: starting a second game neither restarts nor extends it, and a limit saved
    // after this point does not change the one already running. The flag is set before the
    // attempt, so a failed thread start is not repeated.
    if (!GameUtil::isFcmThreadStart) {
        GameUtil::isFcmThreadStart = true;
        // The settings slider stores 0..170; a damaged store must not overflow the sum.
        GameUtil::fcmMinute = std::clamp(UserDefault::getInstance()->getIntegerForKey("user_selectedd_percent", 80), 0, 170) + 10;
        // Shared ownership keeps the clock alive for the timer, which can outlast this menu.
        std::shared_ptr<Clock> clock = Director::getInstance()->getClockShared();
        // Taken here and not inside the worker, so the time a thread needs to start counts as part
        // of the limit.
        double startedAt = clock ? clock->monotonic() : 0.0;
        if (!kHostHasThreads) {
            // The generation is copied when the timer starts and compared when it fires, which
            // lets a leftover timer recognise that it is out of date.
            startFangChenMiOnMainLoop(GameUtil::fcmMinute, std::move(clock), startedAt, GameUtil::processGeneration);
        } else try {
            std::thread(startFangChenMiThread, GameUtil::fcmMinute, std::move(clock), startedAt,
                        GameUtil::processGeneration)
                .detach();
        } catch (const std::system_error& e) {
            // Without a worker there is no limit this run; the child plays on.
            std::cerr << "plumtally: play-time timer not started: " << e.what() << "\n";
        }
    }
    // Stops the parade so that no further number appears or speaks while the scene fades out.
    unschedule(kParadeKey);
    // Must come before the button sound, which it would otherwise cut off.
    AudioEngine::getInstance()->stopAllEffects();
    playButtonSound();
    goTo(Routes::gameList(savedItemNo), SceneTransition::Fade);
}

void MenuSence::startFangChenMiThread(int minutes, std::shared_ptr<Clock> clock, double startedAt,
                                      int generation) {
    // Runs on the worker thread: it waits here and posts both steps to the main thread, where the
    // audio engine and the director are used.
    if (!clock) return;
    // 90 minutes become 5400 seconds; zero or a negative number makes the limit due at once.
    const double limit = minutes > 0 ? minutes * 60.0 : 0.0;
    // Sleeps are measured from the start, so a worker that runs late does not push the
    // end further out. A false return means the engine is shutting down.
    double remaining = startedAt + limit - clock->monotonic();
    // With a start at 100 and a limit of 5400 seconds, a worker that begins at 103 sleeps 5397.
    // Once the time has passed it does not sleep at all.
    if (remaining > 0 && !clock->sleepFor(remaining)) return;

    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->performFunctionInMainThread([generation] { fangChenMiTimeUp(generation); });

    // The end falls four seconds after the limit, again counted from the start: at 5504 in the
    // same example, however late the first step ran.
    remaining = startedAt + limit + 4.0 - clock->monotonic();
    if (remaining > 0 && !clock->sleepFor(remaining)) return;
    scheduler->performFunctionInMainThread([generation] { fangChenMiEnd(generation); });
}

// Without threads the same two steps fall due at the same times, checked every frame
// against the clock, which keeps wall time while the app is in the background: a time-up
// that fell meanwhile plays on return.
void MenuSence::startFangChenMiOnMainLoop(int minutes, std::shared_ptr<Clock> clock, double startedAt,
                                          int generation) {
    if (!clock) return;
    // Its address, not its value, identifies the timer to the scheduler. Being static, it stays
    // valid after the menu is gone, and so does the timer, which belongs to no scene.
    static const char kTimerTarget = 0;
    const double limit = minutes > 0 ? minutes * 60.0 : 0.0;
    // Held behind a pointer because the lambda's own copies are read-only, and because any copy of
    // the lambda must see the same progress.
    auto stepsDone = std::make_shared<int>(0);
    Director::getInstance()->getScheduler()->schedule(
        [=](float) {
            const double now = clock->monotonic();
            // The step number makes the time-up run once although the condition stays true on
            // later frames.
            if (*stepsDone == 0 && now >= startedAt + limit) {
                *stepsDone = 1;
                fangChenMiTimeUp(generation);
            }
            // A separate test rather than an else: if the clock has passed both times between two
            // frames, both steps run in this one, in order.
            if (*stepsDone == 1 && now >= startedAt + limit + 4.0) {
                *stepsDone = 2;
                // Takes the timer off the scheduler, since there is no third step to wait for.
                Director::getInstance()->getScheduler()->unschedule("fcm", const_cast<char*>(&kTimerTarget));
                fangChenMiEnd(generation);
            }
        },
        const_cast<char*>(&kTimerTarget), 0, -1, 0, false, "fcm");
}

void MenuSence::fangChenMiTimeUp(int generation) {
    // A detached worker cannot be called back, so a timer from an earlier generation is stopped
    // here, before it touches the sound.
    if (generation != GameUtil::processGeneration) return;
    AudioEngine* audio = AudioEngine::getInstance();
    // Silences effects and music first, so the time-up track plays alone; it plays once and does
    // not loop.
    audio->stopAllEffects();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    audio->playBackgroundMusic("parentgate_fcm_timeup.mp3", false);
}

void MenuSence::fangChenMiEnd(int generation) {
    // Checked again because the generation may have changed in the four seconds since the time-up.
    if (generation != GameUtil::processGeneration) return;
    Director::getInstance()->end();
}
