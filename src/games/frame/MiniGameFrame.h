// The frame shared by the levelled games of the first series: levels played in order,
// a level-select dialog, the back button and Back key to the game list, the stored
// level, and the result dialog after the last level. Each game derives from it and
// hands it one row of data; nothing of this is written again per game.
//
// How a game uses it:
//
//   static const GameFrameConfig kGame7 = {
//       .gameNo = 7, .levels = 3,
//       .levelButtons = {{29, 32}, {51, 32}, {73, 32}}, .buttonFactor = 0.3f, .numberSize = 90,
//       .openButtonImage = "game0_selectgate_btn_left.png", .openButton = {3.3f, 85}, .openButtonFactor = 0.3f,
//       .badge = {7, 94}, .badgeFactor = 0.5f, .counter = {9, 94}, .counterSuffix = " / 3", .counterFontSize = 34,
//       .stopEffectsOnLeave = true, .music = "bgmusic_game7.mp3", .musicVolume = 0.5f,
//       .createLevel = [](int level, bool music) { return GameSence7::createScene(level, music); },
//   };
//
//   bool GameSence7::init() {
//       if (!MiniGameFrame::init()) return false;
//       playFrameMusic(kGame7, isChangeMusic);      // music first, as every game does
//       addBackground("gamebg7.png");
//       initFrame(kGame7, id);                      // stores the level; back button, badge,
//                                                   // counter, dialog and its opening button
//       ... the game's own nodes ...
//       setTouchReady(true);                        // or later, when the game is ready
//       registerTouchAndKeys();
//       return true;
//   }
//
//   bool GameSence7::onTouchBegan(eng::Touch* touch, eng::Event*) {
//       const eng::Vec2 p = touch->getLocation();
//       if (frameTouchBegan(p)) return true;        // dialog, back, readiness, result
//       ... the game's own taps ...
//   }
//
//   ... when the level is won:  cheerThenNextLevel();  // cheer, 2 s, then onLevelWon():
//                                                       // next level, or the result dialog
//
// `keyback()` and `onKeyReleased` (Back key) are the frame's; a game overrides them only
// to add to them. The statics (`id`, `isChangeMusic`), `createScene` and `create` come
// from `LevelledGame<T>` (games/frame/LevelledGame.h); the frame rebuilds levels through
// `createLevel`.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/Routes.h"
#include "common/SceneBase.h"

// One game's row of the frame's table. Positions are (x %, y %): of the window for
// the badge, counter and opening button, of the dialog's 800 x 480 content for the
// level buttons.
struct GameFrameConfig {
    int gameNo = 0;  // the level is stored under "game<gameNo>_need_visit_gateid"; 0 stores none
    int levels = 1;
    std::vector<eng::Vec2> levelButtons = {};  // one per level, level 1 first
    float buttonFactor = 0.2f;
    float numberSize = 70;  // "Arial" size of the number on each level button

    const char* openButtonImage = "game0_selectgate_btn_left.png";  // "" : no opening button
    eng::Vec2 openButton{3.8f, 75};
    float openButtonFactor = 0.45f;

    const char* badgeImage = "game_gate.png";
    eng::Vec2 badge{12, 90};
    float badgeFactor = 0.8f;
    eng::Vec2 counter{15, 90};
    const char* counterSuffix = "";  // the counter shows "%d%s" of the level and this
    float counterFontSize = 44;

    bool stopEffectsOnLeave = false;  // stop all effects before going back to the list

    const char* music = "";  // background music of the game ("" : none)
    float musicVolume = 0.5f;

    // Builds the scene of `level` with the music flag; used for level changes, the
    // level-select dialog and retry.
    eng::Scene* (*createLevel)(int level, bool restartMusic) = nullptr;
    // The way back (back button, Back key, the result's main button).
    eng::Scene* (*back)() = Routes::gameList;
};

// Level buttons of the common layouts.
namespace frame_layout {
// Two rows at y 40 and y 20: `top` buttons from x0 in steps of dx, then the rest of
// `levels` from x1 in the same steps.
std::vector<eng::Vec2> twoRows(int levels, int top, float x0, float x1, float dx);
// One row at y 32 from x0 in steps of dx.
std::vector<eng::Vec2> oneRow(int levels, float x0, float dx, float y = 32);
}  // namespace frame_layout

class MiniGameFrame : public SceneBase {
public:
    // ---- building (called from the game's init) ---------------------------------------------
    // Restarts the game's music when the switch and the scene's music flag allow it.
    void playFrameMusic(const GameFrameConfig& config, bool restartMusic);
    // Remembers the row and the level, stores the level under the game's key and adds
    // the back button, the level badge and counter, the hidden level-select dialog and
    // its opening button (tag 0).
    void initFrame(const GameFrameConfig& config, int level);
    // The pieces of initFrame, for a game that needs its own order of building.
    void setFrameConfig(const GameFrameConfig& config, int level);
    void storeLevel();
    void addBackButton();
    void addLevelBadgeAndCounter();
    void initSelectGateDialog();
    void addSelectGateOpenButton();

    // ---- play ----------------------------------------------------------------------------------
    // The frame's part of a touch, in its fixed order: an open dialog swallows it; the
    // back button leaves; before the game is ready nothing reacts; with the result
    // dialog up only its main and retry buttons react. True when the touch was taken
    // (the game then ignores it), false when the game's own play handles it.
    bool frameTouchBegan(const eng::Vec2& point);
    // The level is won: the next level through a page turn, or after the last one the
    // result dialog, once.
    void onLevelWon();
    // The ending the games share: a cheer ("answer_right4.mp3" to "answer_right6.mp3")
    // now, then 2 s later `then` (onLevelWon when empty). The wait runs on `host`, so
    // it ends with that node; with no host it runs on the layer.
    void cheerThenNextLevel(eng::Node* host = nullptr, std::function<void()> then = {});
    void showResult(bool success);
    void onSelectGateButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);
    void keyback() override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    // Readiness: play touches are ignored until the game says it is ready.
    void setTouchReady(bool ready) { touchReady = ready; }
    virtual bool isTouchReady() const { return touchReady; }
    bool isResultShown() const { return resultShown; }
    // A scene change has been started; the screen no longer reacts.
    bool isLeaving() const { return leaving; }

    // ---- observation for tests and tools ---------------------------------------------------------
    int getLevel() const { return level; }
    int getLevelCount() const { return config ? config->levels : 0; }
    const GameFrameConfig* getFrameConfig() const { return config; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getLevelBadge() const { return levelBadge; }
    eng::Label* getLevelLabel() const { return levelLabel; }
    eng::ui::Layout* getSelectGateDialog() const { return selectGateDialog; }
    bool isSelectGateDialogVisible() const;
    eng::ui::Button* getSelectGateOpenButton() const { return selectGateOpenBtn; }
    eng::ui::Button* getSelectGateCloseButton() const { return selectGateCloseBtn; }
    eng::ui::Button* getLevelButton(int n) const;  // 1-based; null when out of range
    eng::Sprite* getMainButton() const { return resultMainBtn; }
    eng::Sprite* getRetryButton() const { return resultRetryBtn; }

protected:
    void goToLevel(int newLevel, bool restartMusic, SceneTransition kind);

    const GameFrameConfig* config = nullptr;
    int level = 1;
    bool touchReady = false;
    bool resultShown = false;
    bool leaving = false;
    eng::Sprite* backBtn = nullptr;
    eng::Sprite* levelBadge = nullptr;
    eng::Label* levelLabel = nullptr;
    eng::ui::Layout* selectGateDialog = nullptr;
    eng::ui::Button* selectGateOpenBtn = nullptr;
    eng::ui::Button* selectGateCloseBtn = nullptr;
    std::vector<eng::ui::Button*> levelBtns;
    eng::Sprite* resultMainBtn = nullptr;
    eng::Sprite* resultRetryBtn = nullptr;
};
