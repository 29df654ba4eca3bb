/*
 * Runs one round of hitting numbered hamsters. init builds the board, copies the level's row into
 * the fields and starts a 0.1 s tick; update spawns hamsters from that tick, and each then rises,
 * waits and sinks through its own actions. A hamster's tag carries its number, and onTouchBegan
 * compares that tag with target to count a hit or end the round. Once gameOver is set, update only
 * counts down to the result buttons. Leaving goes through leaveTo, whose leaving flag lets only
 * the first exit act.
 */
#include "games/game663/Game663GameSence.h"

#include <algorithm>
#include <cstdio>

#include "common/GameUtil.h"
#include "common/LevelProgress.h"
#include "games/game663/Game663GateSence.h"

using namespace eng;

namespace {
// Two time units are mixed: spawnTicks counts update calls of 0.1 s, while frameDelay and stay are
// seconds. Row 1 spawns every 1.2 s and keeps a hamster up for 0.6 + 1.2 + 0.6 = 2.4 s, so two can
// be out together.
struct Level663 {
    int hits, spawnTicks;
    float frameDelay, stay;
    int numberMin, numberMax;
};
// Row k - 1 belongs to level k, and its number range must contain k, or no right hamster could
// come out: level 6 draws from 5 to 7.
constexpr Level663 kLevels[] = {
    {10, 12, 0.20f, 1.2f, 1, 2}, {15, 11, 0.18f, 1.1f, 1, 2}, {20, 10, 0.16f, 1.0f, 2, 3},
    {25, 9, 0.14f, 0.9f, 3, 4},  {30, 8, 0.12f, 0.8f, 4, 5},  {35, 7, 0.10f, 0.7f, 5, 7},
    {40, 6, 0.08f, 0.6f, 6, 8},  {45, 5, 0.06f, 0.5f, 7, 9},  {50, 4, 0.04f, 0.4f, 7, 9},
};
constexpr int kLevelCount = 9;
constexpr int kStruck = 0;  // the tag of a hamster already hit
// Index 0 is a filler, so holes 1 to 9 index directly; the values are percentages of the window.
constexpr float kHoleX[10] = {0, 10, 30, 50, 70, 90, 15, 38, 62, 85};
constexpr float kHoleY[10] = {0, 50, 50, 50, 50, 50, 15, 15, 15, 15};
}  // namespace

bool Game663GameSence::init() {
    if (!SceneBase::init()) return false;
    if (GameUtil::isSoundOpen) playMusic("game663_bgmusic_game.mp3");

    addBackground("game663_gamebg.png");
    backBtn = addSprite("btn_fallback3.png", 93, 90, 1.0f, 0);
    if (Sprite* icon = addSprite("game663_target.png", 10, 93, 0.65f, 0)) {
        icon->setAnchorPoint(Vec2(1, 0.5f));
        if (Texture2D* texture = icon->getTexture()) texture->setAntiAliasTexParameters();
    }
    scoreLabel = addLabel("0/0", 50, 12, 92.5f, Color3B::BLACK, 0.5f, 0);
    // The icon ends at 10 % and the label starts at 12 %, so the gap holds however long the score
    // text grows.
    if (scoreLabel) scoreLabel->setAnchorPoint(Vec2(0, 0.5f));
    addHoles();
    // Has to follow the label's creation: updateScore does nothing without a label, and the "0/0"
    // placeholder would stay.
    initData(id);
    playEffect("game663_ask.mp3");
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

void Game663GameSence::initData(int level) {
    if (level >= 1 && level <= kLevelCount) {
        const Level663& row = kLevels[level - 1];
        target = level;
        targetHits = row.hits;
        spawnInterval = row.spawnTicks;
        frameDelay = row.frameDelay;
        stayTime = row.stay;
        numberMin = row.numberMin;
        numberMax = row.numberMax;
    }
    updateScore(hits, targetHits);
}

void Game663GameSence::addHoles() {
    for (int hole = 1; hole <= 9; ++hole) {
        Sprite* sprite = addSprite("game663_hole.png", kHoleX[hole], kHoleY[hole], 0.85f, 0);
        if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    }
}

Vec2 Game663GameSence::hamsterPosition(int hole) const {
    if (hole < 1 || hole > 9) hole = 1;
    return pct(kHoleX[hole], kHoleY[hole] + 14);
}

void Game663GameSence::updateScore(int hitCount, int targetCount) {
    if (!scoreLabel) return;
    std::snprintf(buf, sizeof buf, "%d%s%d", hitCount, " / ", targetCount);
    scoreLabel->setString(buf);
}

// ---- the tick -------------------------------------------------------------------------------

void Game663GameSence::update(float) {
    const int read = tick++;
    if (gameOver) {
        // The countdown starts at 5, so the fifth tick after the end, about 0.5 s later, adds the
        // result. It then runs on below 1, which keeps the sprites from being added twice.
        if (resultCountdown == 1) addResultSprites(won);
        --resultCountdown;
        return;
    }
    if (read == 13) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game663_", id, ".mp3");
        playEffect(buf);
    }
    // This uses the count after the increment, so level 1 spawns on calls 12, 24, 36; the first
    // test keeps the modulo from dividing by zero.
    if (spawnInterval > 0 && tick % spawnInterval == 0) {
        // Never the hole used last; the very first hamster therefore never uses hole 1.
        lastHole = getNoRepeatRandonNum(lastHole, 1, 9);
        lastNumber = range_random(numberMin, numberMax);
        playCangShuAnim(lastHole, lastNumber);
    }
    // Hidden hamsters can stay in the list for up to 50 ticks, which is why onTouchBegan must skip
    // invisible ones.
    if (tick % 50 == 0) {
        removeHiddenSprites(hamsters);
    }
}

void Game663GameSence::playCangShuAnim(int hole, int number) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game663_anim", number, "_1.png");
    Sprite* hamster = Sprite::create(buf);
    if (!hamster) hamster = Sprite::create();
    if (!hamster) return;
    hamster->setPosition(hamsterPosition(hole));
    hamster->setAnchorPoint(Vec2(0.5f, 0.5f));
    scaleToWindow(hamster, 0.85f);
    // The touch test reads the number back from the tag; the level table's numbers start at 1, so
    // none collides with kStruck.
    hamster->setTag(number);
    if (Texture2D* texture = hamster->getTexture()) texture->setAntiAliasTexParameters();
    addChild(hamster, 0);
    hamsters.push_back(hamster);

    // The prefix needs its own array, because the loop below reads it while writing each frame's
    // name into buf.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%s%d%s", "game663_anim", number, "_");
    Animation* rise = makeAnimation(prefix, 3, frameDelay, false);
    Animation* sink = Animation::create();
    if (!rise || !sink) {
        // Without the animations the hamster still hides after the usual time: six frames plus the
        // stay.
        hamster->runAction(Sequence::create(DelayTime::create(6 * frameDelay + stayTime), Hide::create()));
        return;
    }
    for (int f = 3; f >= 1; --f) {
        std::snprintf(buf, sizeof buf, "%s%d%s", prefix, f, ".png");
        sink->addSpriteFrameWithFile(buf);
    }
    sink->setDelayPerUnit(frameDelay);
    hamster->runAction(Sequence::create(Animate::create(rise), DelayTime::create(stayTime), Animate::create(sink),
                                        Hide::create()));
}

// ---- touches ----------------------------------------------------------------------------------

bool Game663GameSence::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p) || (mainBtn && hit(mainBtn, p))) {
        keyback();
        return true;
    }
    const bool retry = retryBtn && hit(retryBtn, p);
    const bool next = nextBtn && hit(nextBtn, p);
    if (retry || next) {
        if (GameUtil::isSoundOpen) {
            // Effects are stopped before the button sound, which would otherwise be cut off too.
            AudioEngine::getInstance()->stopAllEffects();
            playButtonSound();
        }
        leaveTo(createScene(next ? std::min(id + 1, kLevelCount) : id), SceneTransition::RotoZoom);
        return true;
    }
    // Stands below the button tests, so the result's buttons still work while further hamster taps
    // are ignored.
    if (gameOver) return true;

    for (Sprite* hamster : hamsters) {
        if (!hamster->isVisible() || hamster->getTag() == kStruck || !hit(hamster, p)) continue;
        const Vec2 at = hamster->getPosition();
        playChuiZiAnim(at.x, at.y);
        hamster->runAction(Sequence::create(DelayTime::create(0.06f), Hide::create()));
        const int number = hamster->getTag();
        // It stays up a moment under the hammer; a second tap then must not count again.
        hamster->setTag(kStruck);
        const Vec2 to = scoreLabel ? scoreLabel->getPosition() : at;
        if (number == target) {
            ++hits;
            addPointAnimam(at.x, at.y, to.x, to.y);
            updateScore(hits, targetHits);
            if (hits == targetHits) {
                gameOver = true;
                won = true;
                // Saved with the winning hit itself, so leaving before the result appears still
                // keeps the win.
                LevelProgress::raiseFinished("game663", kLevelCount, id);
                playEffect("game663_game_success.mp3");
            } else {
                playEffect("game663_right.mp3");
            }
        } else {
            removePointAnimam(at.x, at.y, to.x, to.y);
            playEffect("game663_game_fail.mp3");
            gameOver = true;
        }
        // One touch strikes at most one hamster, the earliest in the list.
        break;
    }
    return true;
}

void Game663GameSence::keyback() {
    if (leaving) return;
    playButtonSound();
    leaveTo(Game663GateSence::createScene((id - 1) / kLevelCount + 1, true), SceneTransition::FadeDown);
}

// A null scene changes nothing and the level plays on. Otherwise the flag is set before goTo, so
// touches and the back key during the transition start no second change.
void Game663GameSence::leaveTo(Scene* scene, SceneTransition kind) {
    if (leaving || !scene) return;
    leaving = true;
    unscheduleUpdate();
    goTo(scene, kind);
}

// ---- pictures -----------------------------------------------------------------------------------

void Game663GameSence::playChuiZiAnim(float x, float y) {
    runAnimOnce("game663_chuizi_anim", 2, Vec2(x, y), 0.85f, 0.1f,
                AnimOnceOptions{.loadFromFile = true, .smoothAnchorCentre = true});
}

// The badge climbs 50 points in 1 s, flies to the target in 0.5 s and removes itself, so no list
// has to hold it.
void Game663GameSence::flyBadge(const char* image, float x, float y, float toX, float toY) {
    Sprite* badge = Sprite::create(image);
    if (!badge) badge = Sprite::create();
    if (!badge) return;
    badge->setPosition(Vec2(x, y));
    badge->setAnchorPoint(Vec2(0.5f, 0));
    scaleToWindow(badge, 0.75f);
    if (Texture2D* texture = badge->getTexture()) texture->setAntiAliasTexParameters();
    addChild(badge, 3);
    badge->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0, 50)), MoveTo::create(0.5f, Vec2(toX, toY)),
                                      RemoveSelf::create()));
}

void Game663GameSence::addPointAnimam(float x, float y, float toX, float toY) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game663_cool", range_random(1, 4), ".png");
    const std::string image = buf;
    flyBadge(image.c_str(), x, y, toX, toY);
}

// No points are taken away: only the badge differs from a right hit, and the score stays as it is.
void Game663GameSence::removePointAnimam(float x, float y, float toX, float toY) {
    flyBadge("game663_wrong.png", x, y, toX, toY);
}

// After a loss or on level 9 nextBtn stays null, and the touch test then skips it.
void Game663GameSence::addResultSprites(bool success) {
    addSprite(success ? "game663_result_success.png" : "game663_result_fail.png", 50, 50, 1.0f, 4);
    mainBtn = addSprite("game663_main.png", 35, 30, 1.0f, 4);
    retryBtn = addSprite("game663_retry.png", 50, 30, 1.0f, 4);
    if (success && id < kLevelCount) nextBtn = addSprite("game663_start.png", 65, 30, 1.0f, 4);
}
