// The base every screen layer inherits: layout in window percentages against the
// 800 x 480 design size, texts from the text table, the touch and Back-key wiring, and
// the shared toolkit routines (random numbers, one-shot frame animations, pulses).
#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

enum class SceneTransition {
    None, Fade, FadeDown, SplitCols, PageTurn, PageTurnBack, FlipX,
    SlideInL, SlideInR, MoveInL, MoveInR, RotoZoom, FadeTR
};

// Differences of the absolute-position animation variants between screens.
struct AnimOnceOptions {
    float fadeOutBeforeRemove = 0;   // seconds of fade-out before removal (0: none)
    bool loadFromFile = false;       // first frame from its file instead of the cache
    bool addThroughCache = false;    // first frame through the cache's add operation
    bool smoothAnchorCentre = false; // anchor (0.5, 0.5) and smooth sampling
    int zOrder = 3;
};

// Where a screen's list view goes: its direction, its size in design points (scaled to
// the window), the space between items and its centre at (x %, y %).
struct ListViewLayout {
    eng::ui::ScrollView::Direction direction = eng::ui::ScrollView::Direction::HORIZONTAL;
    eng::Size size;
    float margin = 0;
    eng::Vec2 at;
};

class SceneBase : public eng::Layer {
public:
    bool init() override;  // layer init, window size, text table, srand(time)

    // ---- layout ---------------------------------------------------------------
    eng::Vec2 pct(float xPercent, float yPercent) const;
    float sx() const { return winSize.width / 800.0f; }
    float sy() const { return winSize.height / 480.0f; }
    // Scale = window / design x factor.
    void scaleToWindow(eng::Node* node, float factor = 1.0f) const;
    void scaleToWindow(eng::Node* node, float factorX, float factorY) const;
    // Sprite of `file` at (x %, y %), scaled to the window, added at z (null never: an
    // empty sprite when the file is missing).
    eng::Sprite* addSprite(const std::string& file, float xPercent, float yPercent, float factor = 1.0f,
                           int z = 0);
    eng::Sprite* addBackground(const std::string& file);  // centre, fills, z -1
    eng::Label* addLabel(const std::string& text, float fontSize, float xPercent, float yPercent,
                         const eng::Color3B& color = eng::Color3B::BLACK, float factor = 0.5f, int z = 0);
    // Light text laid over a busy picture (counters on badges, floating scores) gets the
    // dark outline that the art draws around its own white lettering.
    static void outlineLikeTheArt(eng::Label* label);
    // Dialog layer: 800 x 480 layout at the centre, scaled to the window, hidden, z 6,
    // with "resultbg.png" as its backdrop unless backdrop is false.
    eng::ui::Layout* createDialogLayer(bool backdrop = true, int z = 6);
    // The same dialog layer, not yet added anywhere (for a node that holds its own dialog).
    eng::ui::Layout* makeDialogLayer(bool backdrop = true) const;
    // Position in a dialog's own 800 x 480 content.
    static eng::Vec2 dialogPct(float xPercent, float yPercent) { return {8.0f * xPercent, 4.8f * yPercent}; }
    // The list view the screens share: bouncing, laid out by `layout`, its scroll bar 7
    // points from the corner, added at z 0; the list's choosing and scrolling go to the
    // screen's own handlers.
    template <class T>
    eng::ui::ListView* addListView(const ListViewLayout& layout,
                                   void (T::*selected)(eng::Ref*, eng::ui::ListView::EventType),
                                   void (T::*scrolled)(eng::Ref*, eng::ui::ListView::ScrollEventType)) {
        T* self = static_cast<T*>(this);
        return addListView(
            layout, [self, selected](eng::Ref* s, eng::ui::ListView::EventType t) { (self->*selected)(s, t); },
            [self, scrolled](eng::Ref* s, eng::ui::ListView::ScrollEventType t) { (self->*scrolled)(s, t); });
    }
    eng::ui::ListView* addListView(const ListViewLayout& layout,
                                   std::function<void(eng::Ref*, eng::ui::ListView::EventType)> selected,
                                   std::function<void(eng::Ref*, eng::ui::ListView::ScrollEventType)> scrolled);
    static bool hit(const eng::Node* node, const eng::Vec2& point);           // bounding box
    static bool hitIfVisible(const eng::Node* node, const eng::Vec2& point);  // and visible

    // ---- text ------------------------------------------------------------------------
    std::string text(const std::string& key) const;  // "" when missing

    // ---- input -----------------------------------------------------------------------
    // Registers the one-by-one touch listener (claims every touch) and the Back key. A
    // screen sees one finger at a time unless it asks for several.
    enum class Fingers { One, Several };
    void registerTouchAndKeys(Fingers fingers = Fingers::One);
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch*, eng::Event*) {}
    virtual void onTouchEnded(eng::Touch*, eng::Event*) {}
    virtual void onTouchCancelled(eng::Touch*, eng::Event*) {}
    virtual void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);  // Back -> keyback()
    virtual void keyback() {}

    // ---- sound -----------------------------------------------------------------------
    static unsigned playEffect(const std::string& file);  // loop off, pitch 1, pan 0, gain 1
    static void playButtonSound() { playEffect("ef_btn.mp3"); }
    // Stops any playing music and starts `file` looping (caller checks the switches).
    static void playMusic(const std::string& file, float volume = -1.0f);

    // ---- scene changes -----------------------------------------------------------------
    static void goTo(eng::Scene* scene, SceneTransition kind, float duration = 1.0f);
    // The old screen stays up and takes touches during the transition, and action
    // callbacks may still fire there: the first change wins, later ones are dropped
    // (their scene is built by the caller only when this returns true).
    bool beginLeaving();
    bool sceneChangeStarted() const { return leavingStarted; }

    // ---- shared routines -----------------------------------------------------------------
    static int range_random(int min, int max);
    static int getNoRepeatRandonNum(int previous, int min, int max);
    eng::Sprite* runAnimOnce(const char* prefix, int frames, int xPercent, int yPercent, float scale,
                             float frameDelay);
    eng::Sprite* runAnimOnce(const char* prefix, int frames, const eng::Vec2& point, float scale,
                             float frameDelay, const AnimOnceOptions& options = {});
    eng::Sprite* runAnimRepeatForever(const char* prefix, int frames, int xPercent, int yPercent, float scale,
                                      float frameDelay);
    static eng::Animation* makeAnimation(const char* prefix, int frames, float frameDelay, bool restore);
    void scaleOnce(eng::Node* node, float factor);
    void scaleOnce(eng::Sprite* sprite);
    void blink(eng::Node* node);
    void rotate(eng::Node* node, float secondsPerHalfTurn = 2.0f);
    void scaleBigToSmallRepeat(eng::Node* node);
    // Takes the sprites that have hidden themselves (their flight or rise is over) out of
    // `sprites` and off the layer.
    template <class Container>
    static void removeHiddenSprites(Container& sprites) {
        for (auto it = sprites.begin(); it != sprites.end();) {
            if ((*it)->isVisible()) {
                ++it;
                continue;
            }
            (*it)->removeFromParent();
            it = sprites.erase(it);
        }
    }

protected:
    eng::Size winSize;
    eng::Configuration* textTable = nullptr;
    char buf[255] = {};

private:
    bool leavingStarted = false;
};

// Every screen is one layer in a scene of its own: a scene change builds the next layer
// fresh, so nothing of the screen left behind survives except the class statics.
template <class T>
eng::Scene* makeSceneWith() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (T* layer = eng::createAndInit<T>()) scene->addChild(layer);
    return scene;
}
