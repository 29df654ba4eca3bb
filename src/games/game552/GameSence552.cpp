/*
 * Plays one round of matching, from the random row to the word cards. init draws four numbers and
 * builds the silhouettes and the picture from them; touches then move `dragged`, and letting go
 * judges it against the row. A right drop starts a chain in which the end of each action starts
 * the next stage: glide, burst, return with the spoken name, cards. The static id decides the
 * picture throughout, so createScene sets it before the scene is built. Leaving passes through
 * beginLeaving, so further requests during a change do nothing.
 */
#include "games/game552/GameSence552.h"

#include <algorithm>
#include <cstdio>

#include "common/GameUtil.h"
#include "common/Language.h"
#include "common/SceneStatics.h"
#include "games/game552/Game552GateSence.h"

using namespace eng;

int GameSence552::id = SceneStatics::keep(GameSence552::id, 1);
int GameSence552::suiPianNum = SceneStatics::keep(GameSence552::suiPianNum, 4);

namespace {
const float kRowX[4] = {20, 40, 60, 80};
}

Scene* GameSence552::createScene(int pictureId) {
    id = pictureId;
    return makeSceneWith<GameSence552>();
}

GameSence552* GameSence552::create() { return createAndInit<GameSence552>(); }

bool GameSence552::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();

    // Has to come before addBgSprites, which takes its file names and tags from nums.
    initNumArray();
    addBackground("game552_gamebg.png");
    backBtn = addSprite("btn_fallback.png", 93, 90);
    prevBtn = addSprite("btn_prev.png", 7, 8);
    nextBtn = addSprite("btn_next.png", 93, 8);
    addBgSprites();
    addMoveSprites();
    registerTouchAndKeys();
    return true;
}

void GameSence552::initNumArray() {
    // The distractors come from the picture's own decade, so the shapes stay comparable.
    const int low = id <= 10 ? 1 : 11, high = low + 9;
    // The place of the right answer is drawn first and the other three are filled around it. With
    // id 14 and own 2, nums could become 17, 14, 11, 20.
    const int own = range_random(1, 4);
    for (int p = 1; p <= 4; ++p) {
        if (p == own) {
            nums[p - 1] = id;
            continue;
        }
        bool taken;
        do {
            nums[p - 1] = range_random(low, high);
            // id is checked separately because its own place may lie further right and not be
            // filled yet. At most three of the ten candidates are ever taken, so the loop always
            // has numbers left to find.
            taken = nums[p - 1] == id;
            for (int q = 1; q < p; ++q) taken = taken || nums[q - 1] == nums[p - 1];
        } while (taken);
    }
}

void GameSence552::addBgSprites() {
    for (int p = 1; p <= 4; ++p) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game552_objbg_", nums[p - 1], ".png");
        Sprite* shadow = addSprite(buf, kRowX[p - 1], 50);
        // A silhouette that could not be made is left out of the map; getSilhouette then gives
        // nullptr for its position and the drop passes over it.
        if (!shadow) continue;
        shadow->setScale(sx());
        // The tag is the picture's number, and a drop is judged by comparing it with the tag of
        // the dragged picture.
        shadow->setTag(nums[p - 1]);
        silhouettes[p] = shadow;
    }
}

void GameSence552::addMoveSprites() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game552_obj_", id, ".png");
    picture = addSprite(buf, 50, 13);
    if (!picture) return;
    picture->setScale(sx());
    picture->setTag(id);
}

Sprite* GameSence552::getSilhouette(int position) const {
    auto it = silhouettes.find(position);
    return it == silhouettes.end() ? nullptr : it->second;
}

const char* GameSence552::ownWord() { return Language::ownWord("game552_objcn_%d.mp3", "game552_objen_%d.mp3"); }

void GameSence552::speak(const char* format) {
    if (!GameUtil::isEffectOpen) return;
    char name[64];
    std::snprintf(name, sizeof name, format, id);
    // Cuts the previous effect, so quick taps on the cards do not pile voices on top of each
    // other.
    AudioEngine::getInstance()->stopAllEffects();
    playEffect(name);
}

// ---- touches ----------------------------------------------------------------------------------

bool GameSence552::onTouchBegan(Touch* touch, Event*) {
    if (sceneChangeStarted()) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
    } else if (hit(prevBtn, p)) {
        step(id == 1 ? kPictures : id - 1, SceneTransition::PageTurnBack);
    } else if (hit(nextBtn, p)) {
        // The ring closes at both ends: forward from 20 gives 1, back from 1 gives 20.
        step(id == kPictures ? 1 : id + 1, SceneTransition::PageTurn);
    } else if (solved) {
        // Tested before the branch that starts a drag, so from the moment of the right drop the
        // picture speaks when touched and can no longer be lifted.
        if (hit(picture, p)) {
            speak(ownWord());
        } else if (hit(cnCard, p)) {
            scaleOnce(cnCard, 1.0f);
            speak("game552_objcn_%d.mp3");
        } else if (hit(enCard, p)) {
            scaleOnce(enCard, 1.0f);
            speak("game552_objen_%d.mp3");
        }
    } else if (hit(picture, p)) {
        playEffect("game552_clickobj.mp3");
        dragged = picture;
        // Raised above the burst, which is added at 0 later on, so the picture stays in view in
        // front of it.
        dragged->setLocalZOrder(1);
    }
    return true;
}

void GameSence552::onTouchMoved(Touch* touch, Event*) {
    if (!dragged) return;
    // A finger that slides off the screen leaves the picture at the edge, its centre
    // inside, where it can be grabbed again.
    const Vec2 p = touch->getLocation();
    dragged->setPosition(Vec2(std::clamp(p.x, 0.0f, winSize.width), std::clamp(p.y, 0.0f, winSize.height)));
}

void GameSence552::onTouchEnded(Touch*, Event*) {
    if (!dragged) return;
    Sprite* moved = dragged;
    // Cleared before any further return, so no outcome leaves the picture attached to the next
    // touch.
    dragged = nullptr;
    if (sceneChangeStarted()) return;
    const Rect box = moved->getBoundingBox();
    for (int p = 1; p <= 4; ++p) {
        Sprite* shadow = getSilhouette(p);
        // Overlapping bounding boxes are enough; the picture need not be centred on the
        // silhouette.
        if (!shadow || !shadow->getBoundingBox().intersectsRect(box)) continue;
        AudioEngine::getInstance()->stopAllEffects();
        if (shadow->getTag() == moved->getTag()) {
            playEffect("ef_win.mp3");
            // Set at the drop and not at the end of the glide, which keeps the picture from being
            // grabbed while it moves.
            solved = true;
            objMove(moved, shadow->getPosition());
        } else {
            std::snprintf(buf, sizeof buf, "%s%d%s", "game552_wrong", range_random(1, 3), ".mp3");
            playEffect(buf);
        }
        return;  // the leftmost overlapping silhouette alone decides
    }
}

void GameSence552::step(int newId, SceneTransition kind) {
    if (!beginLeaving()) return;
    AudioEngine::getInstance()->stopAllEffects();
    playButtonSound();
    goTo(createScene(newId), kind);
}

void GameSence552::keyback() {
    // The page is found by whole-number division: 10 gives 9 / 10 + 1 = 1, 11 gives 10 / 10 + 1 =
    // 2.
    if (!beginLeaving()) return;
    AudioEngine::getInstance()->stopAllEffects();
    playButtonSound();
    // Back to the page that holds this picture.
    goTo(Game552GateSence::createScene((id - 1) / 10 + 1, true), SceneTransition::FadeDown);
}

// ---- solving --------------------------------------------------------------------------------------

void GameSence552::objMove(Sprite* sprite, const Vec2& target) {
    if (!sprite) return;
    // Counted from the drop, the glide ends at 1 s, the burst's three frames of 0.15 s at 1.45 s,
    // and the way back of 2.1 s brings the cards at 3.55 s.
    sprite->runAction(
        Sequence::create(MoveTo::create(1.0f, target), CallFuncN::create([this](Node* n) { objMoveCallback(n); })));
}

void GameSence552::objMoveCallback(Node* node) {
    hideAllObj();
    playAnim(node->getPositionX(), node->getPositionY());
}

void GameSence552::hideAllObj() {
    for (auto& [position, shadow] : silhouettes) shadow->setVisible(false);
}

void GameSence552::playAnim(float x, float y) {
    boom = Sprite::create("bigboom_1.png");
    // An empty sprite stands in when the first frame is missing, so there is still a node to carry
    // the animation.
    if (!boom) boom = Sprite::create();
    if (!boom) return;
    boom->setAnchorPoint(Vec2(0.5f, 0.5f));
    boom->setPosition(Vec2(x, y));
    scaleToWindow(boom, 0.6f);
    addChild(boom, 0);
    Animation* animation = makeAnimation("bigboom_", 3, 0.15f, false);
    // Without frames the next stage is called directly; otherwise the picture would stay put and
    // the cards would never come.
    if (!animation) {
        actionAnimFinishCallback();
        return;
    }
    boom->runAction(
        Sequence::create(Animate::create(animation), CallFunc::create([this] { actionAnimFinishCallback(); })));
}

void GameSence552::actionAnimFinishCallback() {
    if (boom) boom->setVisible(false);
    speak(ownWord());
    if (!picture) return;
    picture->runAction(
        Sequence::create(MoveTo::create(2.1f, pct(50, 13)), CallFunc::create([this] { actionMoveFinishCallback(); })));
}

void GameSence552::actionMoveFinishCallback() {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game552_objcn_", id, ".png");
    cnCard = addSprite(buf, 32, 50);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game552_objen_", id, ".png");
    enCard = addSprite(buf, 68, 50);
}
