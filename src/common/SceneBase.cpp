/*
 * Gives a screen layer its placement, input, sound, scene changes and short animations. init has
 * to run before anything is placed, because pct and scaleToWindow work from the window size it
 * reads. A node is then created, positioned in percentages, scaled and added as a child of the
 * layer. Touches and key releases arrive through listeners that forward to virtual handlers, which
 * a derived screen overrides. To leave, a screen asks beginLeaving first and builds the next scene
 * for goTo only when that returns true.
 */
#include "common/SceneBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/DateUtils.h"
#include "report/ActivityLog.h"

using namespace eng;

// The C random state is shared by the whole process, so each screen that is built restarts the
// sequence range_random draws from.
bool SceneBase::init() {
    if (!Layer::init()) return false;
    // Seeded from the engine clock so headless runs repeat exactly.
    std::srand(static_cast<unsigned>(DateUtils::getMillSecond()));
    winSize = Director::getInstance()->getWinSize();
    textTable = Configuration::getInstance();
    return true;
}

// ---- layout ------------------------------------------------------------------------------

Vec2 SceneBase::pct(float xPercent, float yPercent) const {
    // On a 1600 x 960 window, (25, 50) gives the point (400, 480).
    return {winSize.width * xPercent / 100.0f, winSize.height * yPercent / 100.0f};
}

void SceneBase::scaleToWindow(Node* node, float factor) const { scaleToWindow(node, factor, factor); }

// The axes scale separately, so a window of other proportions stretches the art: 1600 x 720 gives
// 2 across and 1.5 up. The scale is set and not multiplied into the old one, so calling this again
// does not add up.
void SceneBase::scaleToWindow(Node* node, float factorX, float factorY) const {
    if (!node) return;
    node->setScaleX(sx() * factorX);
    node->setScaleY(sy() * factorY);
}

Sprite* SceneBase::addSprite(const std::string& file, float xPercent, float yPercent, float factor, int z) {
    Sprite* sprite = Sprite::create(file);
    if (!sprite) sprite = Sprite::create();  // missing art: keep the node so layout and hit tests work
    if (!sprite) return nullptr;
    sprite->setPosition(pct(xPercent, yPercent));
    scaleToWindow(sprite, factor);
    addChild(sprite, z);
    return sprite;
}

// z -1 puts the picture behind whatever is added at the default z of 0, whichever is added first.
Sprite* SceneBase::addBackground(const std::string& file) { return addSprite(file, 50, 50, 1.0f, -1); }

void SceneBase::outlineLikeTheArt(Label* label) {
    // A font size of 44 gives an outline of 4; a size of 12 would round to 1 and is raised to the
    // minimum of 2.
    if (!label) return;
    // The art's ink colour; about a tenth of the font size, as the art's lettering strokes.
    label->enableOutline(Color4B(59, 42, 85, 255), std::max(2, int(std::lround(label->getFontSize() / 10))));
}

// `factor` multiplies the window scale, so with the default of 0.5 a label of font size 60 shows
// at about 30 design points.
Label* SceneBase::addLabel(const std::string& str, float fontSize, float xPercent, float yPercent,
                           const Color3B& color, float factor, int z) {
    Label* label = Label::createWithSystemFont(str, "Arial", fontSize);
    if (!label) return nullptr;
    label->setTextColor(Color4B(color));
    label->setPosition(pct(xPercent, yPercent));
    scaleToWindow(label, factor);
    addChild(label, z);
    return label;
}

ui::Layout* SceneBase::createDialogLayer(bool backdrop, int z) {
    ui::Layout* dialog = makeDialogLayer(backdrop);
    if (dialog) addChild(dialog, z);
    return dialog;
}

// The layout itself carries the window scale, so its children are placed with dialogPct in plain
// 800 x 480 points and must not be scaled to the window again. It starts hidden; the caller has to
// show it.
ui::Layout* SceneBase::makeDialogLayer(bool backdrop) const {
    ui::Layout* dialog = ui::Layout::create();
    if (!dialog) return nullptr;
    dialog->setContentSize(Size(800, 480));
    dialog->setAnchorPoint(Vec2(0.5f, 0.5f));
    dialog->setPosition(pct(50, 50));
    scaleToWindow(dialog);
    dialog->setVisible(false);
    if (backdrop) {
        Sprite* bg = Sprite::create("resultbg.png");
        if (!bg) bg = Sprite::create();
        if (bg) {
            // In the dialog's own content this is (400, 240), the centre, whatever the window
            // size.
            bg->setPosition(dialogPct(50, 50));
            dialog->addChild(bg);
        }
    }
    return dialog;
}

ui::ListView* SceneBase::addListView(const ListViewLayout& layout,
                                     std::function<void(Ref*, ui::ListView::EventType)> selected,
                                     std::function<void(Ref*, ui::ListView::ScrollEventType)> scrolled) {
    ui::ListView* list = ui::ListView::create();
    if (!list) return nullptr;
    list->setDirection(layout.direction);
    list->setBounceEnabled(true);
    // The size stays in design points because the scale set next enlarges it to the window;
    // multiplying it by sx() and sy() as well would count the window twice.
    list->setContentSize(layout.size);
    scaleToWindow(list);
    list->setItemsMargin(layout.margin);
    list->setAnchorPoint(Vec2(0.5f, 0.5f));
    list->setPosition(pct(layout.at.x, layout.at.y));
    list->setScrollBarPositionFromCorner(Vec2(7, 7));
    list->addEventListener(std::move(selected));
    list->addScrollViewEventListener(std::move(scrolled));
    addChild(list, 0);
    return list;
}

// A hidden node still counts as hit here; use hitIfVisible for nodes that come and go.
bool SceneBase::hit(const Node* node, const Vec2& point) {
    return node && node->getBoundingBox().containsPoint(point);
}

bool SceneBase::hitIfVisible(const Node* node, const Vec2& point) {
    return node && node->isVisible() && hit(node, point);
}

// ---- text ----------------------------------------------------------------------------------

std::string SceneBase::text(const std::string& key) const {
    // Falls back to the shared table so that a text can be asked for before init has set the
    // member.
    Configuration* table = textTable ? textTable : Configuration::getInstance();
    return table->getString(key);
}

// ---- input ---------------------------------------------------------------------------------

void SceneBase::registerTouchAndKeys(Fingers fingers) {
    // The lambdas hold a bare pointer to this layer, so the listeners must not outlive it; they
    // are registered against the layer as their node. Because they call virtual methods, a
    // screen's overrides are reached without registering anything itself. Call this once per
    // screen, as each call adds another pair of listeners.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->setSeveralFingers(fingers == Fingers::Several);
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// Returning true claims the touch; an override that returns false gives up the moves and the end
// of that touch.
bool SceneBase::onTouchBegan(Touch*, Event*) { return true; }

// A screen that overrides this has to call keyback() itself, or the base version, to keep the Back
// key working.
void SceneBase::onKeyReleased(KeyCode keyCode, Event*) {
    if (keyCode == KeyCode::KEY_BACK) keyback();
}

// ---- sound ---------------------------------------------------------------------------------

unsigned SceneBase::playEffect(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SceneBase::playMusic(const std::string& file, float volume) {
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    // A negative volume, the default, leaves the current setting alone. The volume is set before
    // playback starts so that the new track begins at it.
    if (volume >= 0) audio->setBackgroundMusicVolume(volume);
    audio->playBackgroundMusic(file, true);
}

// ---- scene changes ---------------------------------------------------------------------------

void SceneBase::goTo(Scene* scene, SceneTransition kind, float duration) {
    // A null scene leaves the current screen running, and nothing is flushed.
    if (!scene) return;
    // A screen change is the moment the activity log's batch goes to disk: a frame of
    // play never waits for it.
    ActivityLog::get().flush();
    // Stays null when the chosen transition cannot be created, which the fallback below relies on.
    // `duration` has no effect for None.
    Scene* wrapped = nullptr;
    switch (kind) {
        case SceneTransition::None: wrapped = scene; break;
        case SceneTransition::Fade: wrapped = TransitionFade::create(duration, scene); break;
        case SceneTransition::FadeDown: wrapped = TransitionFadeDown::create(duration, scene); break;
        case SceneTransition::SplitCols: wrapped = TransitionSplitCols::create(duration, scene); break;
        // The last argument is the one difference between the two page turns: false turns forward,
        // true turns back.
        case SceneTransition::PageTurn: wrapped = TransitionPageTurn::create(duration, scene, false); break;
        case SceneTransition::PageTurnBack: wrapped = TransitionPageTurn::create(duration, scene, true); break;
        case SceneTransition::FlipX: wrapped = TransitionFlipX::create(duration, scene); break;
        case SceneTransition::SlideInL: wrapped = TransitionSlideInL::create(duration, scene); break;
        case SceneTransition::SlideInR: wrapped = TransitionSlideInR::create(duration, scene); break;
        case SceneTransition::MoveInL: wrapped = TransitionMoveInL::create(duration, scene); break;
        case SceneTransition::MoveInR: wrapped = TransitionMoveInR::create(duration, scene); break;
        case SceneTransition::RotoZoom: wrapped = TransitionRotoZoom::create(duration, scene); break;
        case SceneTransition::FadeTR: wrapped = TransitionFadeTR::create(duration, scene); break;
    }
    // A transition that cannot be built must not strand the user on the old screen.
    Director::getInstance()->replaceScene(wrapped ? wrapped : scene);
}

// A one-way latch: nothing in this class clears it, so call it only when a scene change will
// really follow, since later calls on this layer return false.
bool SceneBase::beginLeaving() {
    if (leavingStarted) return false;
    leavingStarted = true;
    return true;
}

// ---- shared routines ---------------------------------------------------------------------------

int SceneBase::range_random(int min, int max) {
    // Both ends are included: for 1 to 6 the remainder of the division by 6 is 0 to 5, and adding
    // 1 gives 1 to 6. The span max - min + 1 has to fit an int.
    if (max < min) return min;
    return min + (std::rand() % (max - min + 1));
}

int SceneBase::getNoRepeatRandonNum(int previous, int min, int max) {
    // A range with no other value would never end the loop; give its only value instead.
    if (max <= min) return min;
    // Draws again until the value differs, which must happen as the range now holds at least two
    // values. A `previous` outside the range, such as 0 for 1 to 9, lets the first draw stand.
    int n = range_random(min, max);
    while (n == previous) n = range_random(min, max);
    return n;
}

// Frame files are numbered from 1 without padding: prefix "star" with 3 frames loads star1.png,
// star2.png and star3.png. The animation plays once; a caller that wants repetition wraps it in
// RepeatForever.
Animation* SceneBase::makeAnimation(const char* prefix, int frames, float frameDelay, bool restore) {
    Animation* animation = Animation::create();
    if (!animation) return nullptr;
    char name[255];
    for (int i = 1; i <= frames; ++i) {
        // snprintf cuts a name that would exceed the buffer, so prefixes must leave room for the
        // number and the extension within 254 characters.
        std::snprintf(name, sizeof name, "%s%d%s", prefix, i, ".png");
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(frameDelay);
    animation->setRestoreOriginalFrame(restore);
    animation->setLoops(1);
    return animation;
}

namespace {
// First frame of an animation from the texture cache; an untextured sprite when absent.
Sprite* firstFrameSprite(const char* prefix, bool loadFromFile, bool addThroughCache) {
    char name[255];
    std::snprintf(name, sizeof name, "%s%d%s", prefix, 1, ".png");
    Sprite* sprite = nullptr;
    if (loadFromFile) {
        sprite = Sprite::create(name);
    } else {
        // getTextureForKey finds only a texture that is already loaded, while addImage loads it
        // when needed. On a miss the empty sprite still serves as the node the animation runs on.
        TextureCache* cache = Director::getInstance()->getTextureCache();
        Texture2D* texture = addThroughCache ? cache->addImage(name) : cache->getTextureForKey(name);
        if (texture) sprite = Sprite::createWithTexture(texture);
    }
    return sprite ? sprite : Sprite::create();
}
}  // namespace

// The sprite removes itself after the last frame, 10 frames at 0.1 s lasting about a second, so
// the caller must not use the returned pointer beyond that without holding a reference.
Sprite* SceneBase::runAnimOnce(const char* prefix, int frames, int xPercent, int yPercent, float scale,
                               float frameDelay) {
    Sprite* sprite = firstFrameSprite(prefix, false, false);
    if (!sprite) return nullptr;
    sprite->setPosition(pct(float(xPercent), float(yPercent)));
    scaleToWindow(sprite, scale);
    addChild(sprite, 3);
    Animation* animation = makeAnimation(prefix, frames, frameDelay, false);
    if (animation) sprite->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create()));
    return sprite;
}

// Unlike the percentage variant, `point` is used as it is, in the layer's own coordinates. When
// both cache options are set, loadFromFile wins.
Sprite* SceneBase::runAnimOnce(const char* prefix, int frames, const Vec2& point, float scale, float frameDelay,
                               const AnimOnceOptions& options) {
    Sprite* sprite = firstFrameSprite(prefix, options.loadFromFile, options.addThroughCache);
    if (!sprite) return nullptr;
    if (options.smoothAnchorCentre) {
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (Texture2D* texture = sprite->getTexture()) texture->setAntiAliasTexParameters();
    }
    sprite->setPosition(point);
    scaleToWindow(sprite, scale);
    addChild(sprite, options.zOrder);
    Animation* animation = makeAnimation(prefix, frames, frameDelay, false);
    if (!animation) return sprite;
    std::vector<FiniteTimeAction*> steps{Animate::create(animation)};
    if (options.fadeOutBeforeRemove > 0) steps.push_back(FadeOut::create(options.fadeOutBeforeRemove));
    // Removal has to be the last step: the sequence runs in order, and the frames and the fade
    // need the sprite on the layer.
    steps.push_back(RemoveSelf::create());
    sprite->runAction(Sequence::create(steps));
    return sprite;
}

// Nothing here ends the loop or removes the sprite, so the caller keeps the pointer if the
// animation must stop before the screen goes.
Sprite* SceneBase::runAnimRepeatForever(const char* prefix, int frames, int xPercent, int yPercent, float scale,
                                        float frameDelay) {
    Sprite* sprite = firstFrameSprite(prefix, false, false);
    if (!sprite) return nullptr;
    sprite->setPosition(pct(float(xPercent), float(yPercent)));
    scaleToWindow(sprite, scale);
    addChild(sprite, 3);
    if (Animation* animation = makeAnimation(prefix, frames, frameDelay, true))
        sprite->runAction(RepeatForever::create(Animate::create(animation)));
    return sprite;
}

// Setting the scale first gives the pop a known starting size, whatever scale the node had. It
// grows to 1.2 times that in 0.05 s and returns in another 0.05 s.
void SceneBase::scaleOnce(Node* node, float factor) {
    if (!node) return;
    scaleToWindow(node, factor);
    ScaleBy* pop = ScaleBy::create(0.05f, 1.2f);
    node->runAction(Sequence::create(pop, pop->reverse()));
}

// This overload pops from the scale the sprite already has, so it suits sprites placed with a
// factor of their own.
void SceneBase::scaleOnce(Sprite* sprite) {
    if (!sprite) return;
    ScaleBy* pop = ScaleBy::create(0.05f, 1.2f);
    sprite->runAction(Sequence::create(pop, pop->reverse()));
}

// Two blinks a second, without end; the action has to be stopped by whoever wants the node steady
// again.
void SceneBase::blink(Node* node) {
    if (node) node->runAction(RepeatForever::create(Blink::create(1.0f, 2)));
}

// Each repetition adds 180 degrees to the current angle, so the turning is continuous; the default
// of 2 seconds makes a full turn take 4.
void SceneBase::rotate(Node* node, float secondsPerHalfTurn) {
    if (node) node->runAction(RepeatForever::create(RotateBy::create(secondsPerHalfTurn, 180.0f)));
}

// The reverse step undoes the growth exactly, so the size does not drift over the repetitions. One
// pulse takes 1.2 s: 0.6 s up to 1.1 times the size and 0.6 s back.
void SceneBase::scaleBigToSmallRepeat(Node* node) {
    if (!node) return;
    ScaleBy* grow = ScaleBy::create(0.6f, 1.1f);
    node->runAction(RepeatForever::create(Sequence::create(grow, grow->reverse())));
}
