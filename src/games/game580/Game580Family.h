// What the six number games behind the 580 selection scene have in common: they play
// no music of their own, each has a background and a back button, some voices follow
// the effects switch, and a screen starts at most one scene change. Each screen hands
// its values to the base as one row; the games' own rules stay in their classes.
#pragma once
#include <functional>
#include <string>

#include "common/SceneBase.h"

struct Game580Screen {
    const char* background = "";
    const char* backImage = "btn_fallback.png";
    // The shared back button is preloaded; some screens take it from the cache rather
    // than from its file (an absent texture then gives an empty sprite).
    bool backFromCache = false;
    int backZ = 0;
    // Button sound and voices only while the effects switch is on.
    bool soundsFollowSwitch = false;
};

class Game580Family : public SceneBase {
public:
    bool isLeaving() const { return leaving; }
    eng::Sprite* getBackButton() const { return backBtn; }

    // The selection scene of the family, on the page of entry `id` (six to a page).
    static int selectionPage(int id) { return (id - 1) / 6 + 1; }

protected:
    // Stops the music of the screen before, adds the background and the back button.
    void buildScreen(const Game580Screen& row);
    // Plays `file` unless the row says sounds follow the switch and the switch is off.
    void playSound(const std::string& file) const;
    void playButton() const { playSound("ef_btn.mp3"); }
    static void stopAllEffects();
    // A label in the family's rounded font, anchored at its centre and scaled to the window.
    eng::Label* addFontLabel(const std::string& text, float fontSize, float xPercent, float yPercent,
                             const eng::Color3B& color, float factor = 0.5f, int z = 0);
    // The one scene change of this screen: later calls (a second tap while the
    // transition runs, a timer that fires after the child has left) do nothing.
    // The target is built only when the change starts, so a refused change writes no
    // class-wide values of the target.
    bool leaveTo(const std::function<eng::Scene*()>& build, SceneTransition kind, float duration = 1.0f);
    // (Stop the effects,) the button sound, the selection scene through `kind`.
    void backToSelection(int id, SceneTransition kind = SceneTransition::FadeDown, bool stopEffects = true);

    const Game580Screen* row = nullptr;
    eng::Sprite* backBtn = nullptr;
    bool leaving = false;
};
