/*
 * Builds the shared screen parts of a levelled game and decides when it changes scene. The
 * building methods read the config row, so setFrameConfig comes before them, and most of them skip
 * a part that already exists. During play a touch goes through frameTouchBegan first, while the
 * select dialog's buttons report to onSelectGateButtonClicked by tag. A win reaches onLevelWon,
 * which moves to the next level or shows the result. Level changes and the way back share the
 * `leaving` flag: whichever comes first sets it, and later requests are refused.
 */
#include "games/frame/MiniGameFrame.h"

#include <cstdio>
#include <cstdlib>

#include "common/GameUtil.h"
#include "common/LevelProgress.h"

using namespace eng;

namespace frame_layout {

// With 9 levels, top 4, x0 33, x1 27 and dx 12, levels 1 to 4 stand at x 33, 45, 57, 69 and levels
// 5 to 9 at x 27, 39, 51, 63, 75.
std::vector<Vec2> twoRows(int levels, int top, float x0, float x1, float dx) {
    std::vector<Vec2> out;
    for (int n = 0; n < levels; ++n) {
        if (n < top)
            out.emplace_back(x0 + dx * float(n), 40.0f);
        else
            out.emplace_back(x1 + dx * float(n - top), 20.0f);
    }
    return out;
}

std::vector<Vec2> oneRow(int levels, float x0, float dx, float y) {
    std::vector<Vec2> out;
    for (int n = 0; n < levels; ++n) out.emplace_back(x0 + dx * float(n), y);
    return out;
}

}  // namespace frame_layout

// ---- building --------------------------------------------------------------------------------

void MiniGameFrame::playFrameMusic(const GameFrameConfig& cfg, bool restartMusic) {
    // Level changes inside a game pass false, so the music runs on across levels.
    if (!GameUtil::isSoundOpen || !restartMusic) return;
    // Null and an empty name both mean that the game has no music of its own.
    if (!cfg.music || !*cfg.music) return;
    playMusic(cfg.music, cfg.musicVolume);
}

void MiniGameFrame::setFrameConfig(const GameFrameConfig& cfg, int lvl) {
    // Only the address is kept, so the row must outlive the scene; a static constant does.
    config = &cfg;
    level = lvl;
    resultShown = false;
}

void MiniGameFrame::initFrame(const GameFrameConfig& cfg, int lvl) {
    // Must stay first: the steps below return early or store nothing while the config is null.
    setFrameConfig(cfg, lvl);
    storeLevel();
    addBackButton();
    addLevelBadgeAndCounter();
    initSelectGateDialog();
    addSelectGateOpenButton();
}

void MiniGameFrame::storeLevel() {
    if (!config || config->gameNo <= 0) return;
    LevelProgress::storeLevel(config->gameNo, level);
}

void MiniGameFrame::addBackButton() {
    if (!backBtn) backBtn = addSprite("btn_fallback.png", 93, 90, 1.0f, 0);
}

void MiniGameFrame::addLevelBadgeAndCounter() {
    if (!config) return;
    if (!levelBadge && config->badgeImage && *config->badgeImage)
        levelBadge = addSprite(config->badgeImage, config->badge.x, config->badge.y, config->badgeFactor, 0);
    if (!levelLabel) {
        // Level 3 with the suffix " / 9" reads "3 / 9"; a null suffix leaves just the number.
        std::snprintf(buf, sizeof buf, "%d%s", level, config->counterSuffix ? config->counterSuffix : "");
        levelLabel = Label::createWithSystemFont(buf, "Arial", config->counterFontSize);
        if (levelLabel) {
            outlineLikeTheArt(levelLabel);
            levelLabel->setPosition(pct(config->counter.x, config->counter.y));
            scaleToWindow(levelLabel, 0.5f);
            addChild(levelLabel, 0);
        }
    }
}

void MiniGameFrame::initSelectGateDialog() {
    if (!config || selectGateDialog) return;
    ui::Layout* dialog = createDialogLayer(true);
    if (!dialog) return;
    selectGateDialog = dialog;

    auto addImage = [dialog](const char* file, float x, float y, float fx, float fy) {
        Sprite* s = Sprite::create(file);
        // A missing image is replaced by an empty sprite, so the dialog is still built.
        if (!s) s = Sprite::create();
        if (!s) return;
        s->setPosition(dialogPct(x, y));
        s->setScaleX(fx);
        s->setScaleY(fy);
        dialog->addChild(s);
    };
    addImage("game0_selectgate_dialog_bg.png", 50, 41.5f, 1.1f, 0.8f);
    addImage("game0_selectgate_dialog_title.png", 50, 64, 0.6f, 0.6f);

    auto callback = [this](Ref* sender, ui::TouchEventType type) { onSelectGateButtonClicked(sender, type); };

    selectGateCloseBtn = ui::Button::create("game0_selectgate_dialog_btn_close.png");
    if (selectGateCloseBtn) {
        selectGateCloseBtn->setPosition(dialogPct(85, 74));
        selectGateCloseBtn->setScale(0.75f);
        // The tag tells the shared click handler what was pressed: -1 closes, 0 opens, and 1
        // upwards is a level number.
        selectGateCloseBtn->setTag(-1);
        selectGateCloseBtn->addTouchEventListener(callback);
        dialog->addChild(selectGateCloseBtn);
    }

    // Filled with nulls first, so that level n stays at index n - 1 even if one of the buttons
    // can't be created.
    levelBtns.assign(size_t(config->levels), nullptr);
    for (int n = 1; n <= config->levels; ++n) {
        // A level without a position in the row gets its button in the middle of the dialog.
        const Vec2 at = size_t(n - 1) < config->levelButtons.size() ? config->levelButtons[size_t(n - 1)]
                                                                     : Vec2(50, 50);
        ui::Button* button = ui::Button::create("game0_selectgate_dialog_btn.png");
        if (button) {
            button->setPosition(dialogPct(at.x, at.y));
            button->setScale(config->buttonFactor);
            button->setTag(n);
            button->addTouchEventListener(callback);
            dialog->addChild(button);
            levelBtns[size_t(n - 1)] = button;
        }
        std::snprintf(buf, sizeof buf, "%d", n);
        if (Label* number = Label::createWithSystemFont(buf, "Arial", config->numberSize)) {
            number->setTextColor(Color4B(Color3B::WHITE));
            number->setPosition(dialogPct(at.x, at.y));
            number->setScale(0.5f);
            // Order 1 keeps the number above its button, which is added at the default order.
            dialog->addChild(number, 1);
        }
    }
}

void MiniGameFrame::addSelectGateOpenButton() {
    if (!config || selectGateOpenBtn || !config->openButtonImage || !*config->openButtonImage) return;
    selectGateOpenBtn = ui::Button::create(config->openButtonImage);
    if (!selectGateOpenBtn) return;
    selectGateOpenBtn->setPosition(pct(config->openButton.x, config->openButton.y));
    scaleToWindow(selectGateOpenBtn, config->openButtonFactor);
    selectGateOpenBtn->setTag(0);
    selectGateOpenBtn->addTouchEventListener(
        [this](Ref* sender, ui::TouchEventType type) { onSelectGateButtonClicked(sender, type); });
    addChild(selectGateOpenBtn, 0);
}

// ---- play --------------------------------------------------------------------------------------

bool MiniGameFrame::isSelectGateDialogVisible() const {
    return selectGateDialog && selectGateDialog->isVisible();
}

ui::Button* MiniGameFrame::getLevelButton(int n) const {
    if (n < 1 || size_t(n) > levelBtns.size()) return nullptr;
    return levelBtns[size_t(n - 1)];
}

bool MiniGameFrame::frameTouchBegan(const Vec2& point) {
    // The old screen stays up during the 1 s transition; a second tap there must not
    // start a second scene change.
    if (leaving) return true;
    // Taken here so that the tap doesn't reach the game behind the dialog; the dialog's own
    // buttons answer through their listeners.
    if (isSelectGateDialogVisible()) return true;
    // Checked before readiness, so the child can leave while the game is still preparing.
    if (hit(backBtn, point)) {
        keyback();
        return true;
    }
    if (!isTouchReady()) return true;
    if (resultShown) {
        if (hit(resultMainBtn, point)) {
            keyback();
        } else if (hit(resultRetryBtn, point)) {
            playButtonSound();
            // Retry starts the whole game over from level 1, with the music flag set, unlike the
            // other level changes here.
            goToLevel(1, true, SceneTransition::SplitCols);
        }
        return true;
    }
    return false;
}

void MiniGameFrame::goToLevel(int newLevel, bool restartMusic, SceneTransition kind) {
    if (!config || !config->createLevel || leaving) return;
    // Set before the new scene is built, so a second request during the transition returns at the
    // check above. Nothing in this class clears it again, as the scene is on its way out.
    leaving = true;
    goTo(config->createLevel(newLevel, restartMusic), kind, 1.0f);
}

void MiniGameFrame::onLevelWon() {
    // A win whose animation ends after the child has left must not pull the game back.
    if (!config || leaving) return;
    // Recorded before the branch, so that winning the last level counts too.
    LevelProgress::recordWin(LevelProgress::gameName(config->gameNo), config->levels, level);
    if (level < config->levels) {
        goToLevel(level + 1, false, SceneTransition::PageTurn);
    } else if (!resultShown) {
        // Set along with the dialog: from now on frameTouchBegan sends taps to the two result
        // buttons, and a repeated win adds no second dialog.
        resultShown = true;
        showResult(true);
    }
}

void MiniGameFrame::cheerThenNextLevel(Node* host, std::function<void()> then) {
    // The random part is 0 to 2, so the clip number is 4, 5 or 6.
    std::snprintf(buf, sizeof buf, "%s%d%s", "answer_right", 4 + std::rand() % 3, ".mp3");
    playEffect(buf);
    if (!then) then = [this] { onLevelWon(); };
    (host ? host : this)->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create(std::move(then))));
}

void MiniGameFrame::showResult(bool) {
    playEffect("result_success.mp3");
    addSprite("resultbg.png", 50, 50, 1.0f, 3);
    addSprite("resultbg_success.png", 50, 45, 0.6f, 3);
    resultMainBtn = addSprite("btn_main.png", 42, 34, 1.0f, 3);
    resultRetryBtn = addSprite("btn_retry.png", 58, 34, 1.0f, 3);
}

void MiniGameFrame::onSelectGateButtonClicked(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    if (tag == 0) {
        // With the dialog already open the tap is dropped before the button sound.
        if (isSelectGateDialogVisible() || !selectGateDialog) return;
        playButtonSound();
        selectGateDialog->setVisible(true);
    } else if (tag == -1) {
        playButtonSound();
        if (selectGateDialog) selectGateDialog->setVisible(false);
    } else if (config && tag >= 1 && tag <= config->levels && !leaving) {
        // Effects are stopped before the button sound starts; the other way round the stop could
        // cut it off.
        AudioEngine::getInstance()->stopAllEffects();
        playButtonSound();
        goToLevel(tag, false, SceneTransition::Fade);
    }
}

// Reached from the back button, the Back key and the result's main button. It doesn't look at the
// select dialog, so the Back key leaves the game even while that is open.
void MiniGameFrame::keyback() {
    if (leaving) return;
    leaving = true;
    if (config && config->stopEffectsOnLeave) AudioEngine::getInstance()->stopAllEffects();
    playButtonSound();
    // A row whose `back` is null, or a missing config, falls back to the game list.
    goTo(config && config->back ? config->back() : Routes::gameList(), SceneTransition::FadeDown, 1.0f);
}

void MiniGameFrame::onKeyReleased(KeyCode keyCode, Event*) {
    if (keyCode == KeyCode::KEY_BACK) keyback();
}
