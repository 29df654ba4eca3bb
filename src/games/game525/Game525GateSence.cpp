/*
 * Shows one object at a time with its picture and three texts, speaks its name, and offers a
 * scrolling strip of all objects. Strip taps, the previous and next buttons and auto-play all go
 * through showDialog, which changes voice, picture and words together and records the object in
 * current. Auto-play has no timer of its own for each name: update looks at regular intervals
 * whether the voice has ended and then moves on. Leaving stores current, so the game list can open
 * the same object again.
 */
#include "games/game525/Game525GateSence.h"

#include <cstdio>

#include "app/Routes.h"
#include "common/LevelProgress.h"
#include "common/SceneStatics.h"

using namespace eng;

int Game525GateSence::itemNo = SceneStatics::keep(Game525GateSence::itemNo, 1);
bool Game525GateSence::isAutoPlay = SceneStatics::keep(Game525GateSence::isAutoPlay, false);

namespace {
const char* kChineseVoice = "game525_objcn_%d.mp3";
const char* kEnglishVoice = "game525_objen_%d.mp3";
}  // namespace

// The arguments travel through the statics because create and init take none; they must be set
// before the scene is built.
Scene* Game525GateSence::createScene(int item, bool autoPlay) {
    itemNo = item;
    isAutoPlay = autoPlay;
    return makeSceneWith<Game525GateSence>();
}

Game525GateSence* Game525GateSence::create() { return createAndInit<Game525GateSence>(); }

// Both directions wrap around: after kObjects comes 1, and before 1 comes kObjects, so the buttons
// and auto-play never reach an end.
int Game525GateSence::getNextObjId(int n) { return n < kObjects ? n + 1 : 1; }
int Game525GateSence::getPrevObjId(int n) { return n >= 2 ? n - 1 : kObjects; }

void Game525GateSence::speak(const char* format, int n) {
    // Voices share the music channel whatever the music switch says: the game list's
    // tune is already stopped here, and a new name must cut the one still sounding.
    char name[64];
    // The format holds one %d for the object number: with 7 the English one gives
    // game525_objen_7.mp3.
    std::snprintf(name, sizeof name, format, n);
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
    // Played without looping, because update takes the silence after the name as its signal to
    // advance.
    audio->playBackgroundMusic(name, false);
}

bool Game525GateSence::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    TextureCache* cache = Director::getInstance()->getTextureCache();
    playTexture = cache->addImage("game525_btn_play.png");
    pauseTexture = cache->addImage("game525_btn_pause.png");
    // Only values this screen stores are expected; anything else (an older or damaged
    // store) opens the first object rather than an empty panel.
    current = itemNo >= 1 && itemNo <= kObjects ? itemNo : 1;

    addBackground("game525_gatebg.png");
    backBtn = addSprite("btn_fallback2.png", 93, 90);

    listView = addListView(
        {.direction = ui::ScrollView::Direction::HORIZONTAL, .size = Size(800, 150), .margin = 10, .at = Vec2(50, 13)},
        &Game525GateSence::selectedItemEvent, &Game525GateSence::selectedItemEventScrollView);
    if (listView) {
        // Items are added in object order, so object n sits at index n - 1. centreStripOn and
        // selectedItemEvent both convert by this rule.
        for (int n = 1; n <= kObjects; ++n) {
            ui::Button* button = ui::Button::create("game525_gate_listbg.png", "game525_gate_listbg_light.png");
            ui::Layout* item = ui::Layout::create();
            if (!button || !item) continue;
            button->setScale9Enabled(true);
            button->setScale(0.3f);
            // The content size ignores the button's own scale, so the surrounding item is given
            // the reduced size itself: a 200 point wide button needs an item of 60. Otherwise the
            // strip would space the items as if they were full size.
            const Size size = button->getContentSize();
            item->setContentSize(Size(size.width * 0.3f, size.height * 0.3f));
            const Vec2 centre(item->getContentSize().width / 2, item->getContentSize().height / 2);
            button->setPosition(centre);
            item->addChild(button);
            std::snprintf(buf, sizeof buf, "%s%d%s", "game525_obj_", n, ".png");
            if (Sprite* thumb = Sprite::create(buf)) {
                thumb->setPosition(centre);
                thumb->setScale(0.26f);
                item->addChild(thumb);
            }
            listView->pushBackCustomItem(item);
        }
        // The items get their places first, so that the jump to the current one has positions to
        // work with.
        listView->doLayout();
        centreStripOn(current);
    }

    scaleToWindow(addSprite("game525_gate_infobg.png", 55, 55), 0.48f, 0.31f);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game525_obj_", current, ".png");
    picture = addSprite(buf, 37, 55, pictureFactor);

    // A label that could not be created is passed on as null, so the member stays null and
    // showDialog skips it.
    auto addWord = [this](Label* label, float x, float y) {
        if (!label) return label;
        label->setTextColor(Color4B(Color3B::WHITE));
        label->setPosition(pct(x, y));
        scaleToWindow(label, labelFactor);
        addChild(label);
        return label;
    };
    std::snprintf(buf, sizeof buf, "game525_objcn_%d", current);
    cnLabel = addWord(Label::createWithTTF(text(buf), "fonts/huawenyuanti.ttf", 90), 70, 68);
    std::snprintf(buf, sizeof buf, "game525_objyb_%d", current);
    // showDialog replaces the whole string later and has to add the same square brackets.
    pinyinLabel = addWord(Label::createWithSystemFont("[" + text(buf) + "]", "Arial", 80), 70, 53);
    std::snprintf(buf, sizeof buf, "game525_objen_%d", current);
    enLabel = addWord(Label::createWithTTF(text(buf), "fonts/huawenyuanti.ttf", 100), 70, 43);

    // The button shows what a tap will do: pause while auto-play runs, play while it is off.
    Texture2D* shown = isAutoPlay ? pauseTexture : playTexture;
    playBtn = shown ? Sprite::createWithTexture(shown) : Sprite::create();
    if (playBtn) {
        playBtn->setPosition(pct(8, 55));
        scaleToWindow(playBtn, buttonFactor);
        addChild(playBtn);
    }
    prevBtn = addSprite("game525_btn_prev.png", 8, 72, buttonFactor);
    nextBtn = addSprite("game525_btn_next.png", 8, 38, buttonFactor);

    // The opening object is spoken before the schedule starts, so auto-play finds this name
    // sounding and does not skip past it.
    speak(kEnglishVoice, current);
    registerTouchAndKeys();
    schedule(1.0f);
    return true;
}

// Converts the object number to the strip's index, which starts at 0, and brings the middle of
// that item to the middle of the view. Does nothing without a strip or with an empty one.
void Game525GateSence::centreStripOn(int n) {
    if (listView && !listView->getItems().empty()) listView->jumpToItem(n - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
}

// Switches the whole panel to object n. A number outside 1 to kObjects is refused before anything
// changes, so current stays valid for the wrap-around and for the store.
void Game525GateSence::showDialog(int n) {
    if (n < 1 || n > kObjects) return;
    speak(kEnglishVoice, n);
    if (picture) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game525_obj_", n, ".png");
        if (Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(buf)) {
            picture->setTexture(texture);
            // Setting a texture object keeps the sprite's old rectangle, so it is widened or
            // narrowed to the new image here; otherwise a picture of another size would be cut
            // wrongly.
            picture->setTextureRect(Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
        }
        scaleToWindow(picture, pictureFactor);
    }
    std::snprintf(buf, sizeof buf, "game525_objcn_%d", n);
    if (cnLabel) cnLabel->setString(text(buf));
    std::snprintf(buf, sizeof buf, "game525_objen_%d", n);
    if (enLabel) enLabel->setString(text(buf));
    std::snprintf(buf, sizeof buf, "game525_objyb_%d", n);
    if (pinyinLabel) pinyinLabel->setString("[" + text(buf) + "]");
    current = n;
}

// Reacts only to the end of a selection, so one tap speaks once, and ignores it once the scene is
// changing. An index of -1 would become object 0, which showDialog turns away.
void Game525GateSence::selectedItemEvent(Ref*, ui::ListView::EventType type) {
    if (type != ui::ListView::EventType::ON_SELECTED_ITEM_END || !listView || sceneChangeStarted()) return;
    // The strip stays where the child scrolled it.
    showDialog(int(listView->getCurSelectedIndex()) + 1);
}

void Game525GateSence::selectedItemEventScrollView(Ref*, ui::ListView::ScrollEventType) {}

// The first area hit takes the touch and the rest are not tested. Once a scene change has begun,
// touches are consumed without effect.
bool Game525GateSence::onTouchBegan(Touch* touch, Event*) {
    if (sceneChangeStarted()) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
    } else if (hit(picture, p)) {
        scaleOnce(picture, pictureFactor);
        speak(kEnglishVoice, current);
    } else if (hit(cnLabel, p)) {
        scaleOnce(cnLabel, labelFactor);
        speak(kChineseVoice, current);
    } else if (hit(enLabel, p)) {
        scaleOnce(enLabel, labelFactor);
        speak(kEnglishVoice, current);
    } else if (hit(pinyinLabel, p)) {
        // Pinyin is a reading aid for the English-speaking side: it speaks English.
        scaleOnce(pinyinLabel, labelFactor);
        speak(kEnglishVoice, current);
    } else if (hit(nextBtn, p) || hit(prevBtn, p)) {
        const bool next = hit(nextBtn, p);
        playButtonSound();
        scaleOnce(next ? nextBtn : prevBtn, buttonFactor);
        const int n = next ? getNextObjId(current) : getPrevObjId(current);
        showDialog(n);
        // Unlike a tap in the strip, these buttons may move to an object outside the visible part,
        // so the strip follows.
        centreStripOn(n);
    } else if (hit(playBtn, p)) {
        playButtonSound();
        AudioEngine* audio = AudioEngine::getInstance();
        // Switching off also cuts the name being spoken. Switching on repeats the current name
        // first, and update goes on to the next object when it has ended.
        if (isAutoPlay) {
            if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();
            isAutoPlay = false;
            if (playTexture) playBtn->setTexture(playTexture);
        } else {
            speak(kEnglishVoice, current);
            isAutoPlay = true;
            if (pauseTexture) playBtn->setTexture(pauseTexture);
        }
    }
    return true;
}

// Waits while a name still sounds, so a long one is never cut by auto-play. A name spoken by a tap
// holds it back in the same way, since all voices use the one channel.
void Game525GateSence::update(float) {
    if (!isAutoPlay || sceneChangeStarted() || AudioEngine::getInstance()->isBackgroundMusicPlaying()) return;
    const int n = getNextObjId(current);
    showDialog(n);
    centreStripOn(n);
}

void Game525GateSence::keyback() {
    // Only the first call gets past this line, so a second press during the transition neither
    // stores nor changes the scene again.
    if (!beginLeaving()) return;
    playButtonSound();
    unscheduleUpdate();
    // The key must be the same as in the game list's entry, which reads it to choose the object to
    // open.
    LevelProgress::store("itemId_game525", current);
    goTo(Routes::gameList(), SceneTransition::FlipX);
}
