/*
 * Runs one level of the shooting game on a tick of a tenth of a second. init builds the picture,
 * loads the level's row and starts the tick; touches turn the aim, start a shot or leave. While
 * the game runs, update returns a spent arrow to the bow, launches balloons, settles win and time
 * on whole seconds and then looks for a hit. The arrow's visibility is the signal between shot,
 * hit and tick: hidden means spent. After the end five more ticks pass before showResult creates
 * the buttons the touch handler waits for.
 */
#include "games/game302/GameSence302.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/LevelProgress.h"
#include "games/game302/Game302GateSence.h"

using namespace eng;

// Rotation grows clockwise, so upward is negative: from 0, six presses of -5 reach -30.
float GameSence302::UP_MAX = -30.0f;
float GameSence302::DOWN_MAX = 30.0f;

namespace {
// spawnTicks counts ticks of a tenth of a second: level 1's 30 means a balloon every 3 seconds,
// and its rise of 150 to 250 means 15.0 to 25.0 seconds.
struct Level302 {
    int seconds, target, spawnTicks, riseMin, riseMax;  // rise in tenths of a second
};
constexpr Level302 kLevels[] = {
    {200, 100, 30, 150, 250}, {190, 150, 27, 100, 230}, {180, 200, 25, 50, 200},
    {170, 250, 23, 30, 170},  {160, 300, 20, 20, 150},
};
constexpr int kLevelCount = 5;
constexpr int kLevelsPerPage = 5;
// The arrow rests on the bow here, and comes back here after each shot.
constexpr float kArrowX = 26, kArrowY = 37;
}  // namespace

// A picture that cannot be loaded gives way to an empty sprite, so the layout still stands. The
// anchor is the point a part turns about: (0, 0.5) is the middle of its left edge.
Sprite* GameSence302::addFigurePart(const char* file, float x, float y, const Vec2& anchor, float factor, int z) {
    Sprite* part = Sprite::create(file);
    if (!part) part = Sprite::create();
    if (!part) return nullptr;
    part->setAnchorPoint(anchor);
    part->setPosition(pct(x, y));
    scaleToWindow(part, factor);
    if (Texture2D* texture = part->getTexture()) texture->setAntiAliasTexParameters();
    addChild(part, z);
    return part;
}

bool GameSence302::init() {
    if (!SceneBase::init()) return false;
    AudioEngine* audio = AudioEngine::getInstance();
    if (audio->isBackgroundMusicPlaying()) audio->stopBackgroundMusic();  // the game plays without music

    addBackground("game302_gamebg.png");
    // The back button's picture was loaded with the shared art at start-up.
    if (Texture2D* cached = Director::getInstance()->getTextureCache()->getTextureForKey("btn_fallback.png")) {
        backBtn = Sprite::createWithTexture(cached);
        if (backBtn) {
            backBtn->setPosition(pct(7, 10));
            scaleToWindow(backBtn);
            addChild(backBtn, 0);
        }
    }
    if (!backBtn) backBtn = addSprite("btn_fallback.png", 7, 10, 1.0f, 0);
    timeIcon = addSprite("game_time.png", 10, 93, 0.7f, 0);
    timeLabel = addLabel("", 18, 13, 93, Color3B::WHITE, 1.0f, 0);
    targetIcon = addSprite("game_target.png", 10, 82, 0.7f, 0);
    scoreLabel = addLabel("0 / 0", 18, 13, 82, Color3B::WHITE, 1.0f, 0);

    // The figure: arm, bow and arrow turn together about the shoulder at (26 %, 37 %).
    boy = addFigurePart("game302_boy.png", 25, 35, Vec2(0.5f, 0.5f), 1.0f, 0);
    armLeft = addFigurePart("game302_armleft.png", 26, 37, Vec2(0, 0.5f), 1.0f, -1);
    bow = addFigurePart("game302_bow.png", 27, 37, Vec2(0, 0.5f), 1.0f, 0);
    arrow = addFigurePart("game302_arrow.png", kArrowX, kArrowY, Vec2(0, 0.5f), 0.4f, -1);
    armRight = addFigurePart("game302_armright1.png", 25, 37, Vec2(0.5f, 0.5f), 1.0f, 0);

    upBtn = addSprite("game302_up.png", 35, 60, 1.0f, 0);
    scaleToWindow(upBtn, 0.8f, 0.5f);
    downBtn = addSprite("game302_down.png", 35, 15, 1.0f, 0);
    scaleToWindow(downBtn, 0.8f, 0.5f);

    // initData writes into the labels, so it follows their creation; the tick starts last, when
    // the level's numbers are in place.
    initData(id);
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

void GameSence302::initData(int level) {
    tick = 0;
    arrowReady = true;
    gameOver = false;
    won = false;
    resultCountdown = 5;
    score = 0;
    // Level n reads row n - 1. A number outside 1 to 5 leaves the times and targets as they were,
    // at first the member defaults.
    if (level >= 1 && level <= kLevelCount) {
        const Level302& row = kLevels[level - 1];
        remainingTime = row.seconds;
        targetScore = row.target;
        spawnInterval = row.spawnTicks;
        riseMin = row.riseMin;
        riseMax = row.riseMax;
    }
    if (timeLabel) {
        std::snprintf(buf, sizeof buf, "%d", remainingTime);
        timeLabel->setString(buf);
    }
    updateScore(0, targetScore);
}

void GameSence302::updateScore(int points, int target) {
    if (!scoreLabel) return;
    std::snprintf(buf, sizeof buf, "%d%s%d", points, " / ", target);
    scoreLabel->setString(buf);
}

// ---- touches ------------------------------------------------------------------------------

bool GameSence302::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (gameOver) {
        // Before the result screen exists no button is there to react.
        if (mainBtn && hit(mainBtn, p)) {
            keyback();
        } else if (retryBtn && hit(retryBtn, p)) {
            playButtonSound();
            leaveTo(createScene(id), SceneTransition::SplitCols);
        } else if (nextBtn && hit(nextBtn, p)) {
            playButtonSound();
            leaveTo(createScene(std::min(id + 1, kLevelCount)), SceneTransition::RotoZoom);
        }
        return true;
    }
    if (hit(backBtn, p)) {
        keyback();
    } else if (hit(upBtn, p)) {
        aim(upBtn, -5.0f);
    } else if (hit(downBtn, p)) {
        aim(downBtn, 5.0f);
    } else if (arrowReady) {
        shoot();
    }
    return true;
}

void GameSence302::aim(Sprite* button, float step) {
    buttonScale(button);
    if (!arrow) return;
    // The limit is read at the press, so the aim moves in whole steps between the two.
    const float r = arrow->getRotation();
    if ((step < 0 && r <= UP_MAX) || (step > 0 && r >= DOWN_MAX)) {
        playEffect("ef_cannot.mp3");
        return;
    }
    playEffect("ef_gamebtn.mp3");
    // Each part gets an action of its own, as one action cannot drive several sprites. A turn
    // during a flight leaves the path alone, whose end was fixed in shoot.
    for (Sprite* part : {arrow, bow, armLeft})
        if (part) part->runAction(RotateBy::create(0.05f, step));
}

void GameSence302::shoot() {
    if (!arrow) return;
    arrowReady = false;
    playEffect("ef_fire.mp3");
    const Vec2 from = arrow->getPosition();
    // Sprite angles run clockwise in degrees, cos and sin counter-clockwise in radians, hence the
    // negative divisor. A rotation of -10 gives about 0.174, so the arrow climbs 0.17 of the
    // window's width while it goes 0.98 across.
    const float a = arrow->getRotation() * 3.14f / -180.0f;
    const float distance = winSize.width;
    const Vec2 to(from.x + std::cos(a) * distance, from.y + std::sin(a) * distance);
    arrow->runAction(Sequence::create(MoveTo::create(1.2f, to), Hide::create()));
}

void GameSence302::buttonScale(Sprite* button) {
    if (!button) return;
    // A second tap could fall in the middle of a pop; stopping it and setting the size again keeps
    // ScaleBy from growing from an enlarged button.
    button->stopAllActions();
    scaleToWindow(button, 0.8f, 0.5f);
    ScaleBy* pop = ScaleBy::create(0.05f, 1.2f);
    button->runAction(Sequence::create(pop, pop->reverse()));
}

void GameSence302::keyback() {
    if (leaving) return;
    playButtonSound();
    leaveTo(Game302GateSence::createScene((id - 1) / kLevelsPerPage + 1, true), SceneTransition::FadeDown);
}

// The flag lets one change of screen through. The tick is stopped because the old screen stays up
// during the transition and would otherwise go on counting towards a result.
void GameSence302::leaveTo(Scene* scene, SceneTransition kind) {
    if (leaving || !scene) return;
    leaving = true;
    unscheduleUpdate();
    goTo(scene, kind);
}

// ---- the game tick ------------------------------------------------------------------------

void GameSence302::update(float) {
    ++tick;
    if (gameOver) {
        // Five ticks, half a second, after the end. The count then runs on below zero, so the
        // result is shown once.
        if (--resultCountdown == 0) showResult(won);
        return;
    }
    // Flown out or spent on a hit, the arrow is hidden. It goes back to the bow before hitTest
    // runs, so its last place cannot burst another balloon.
    if (arrow && !arrowReady && !arrow->isVisible()) {
        arrow->setPosition(pct(kArrowX, kArrowY));
        arrow->setVisible(true);
        arrowReady = true;
    }
    if (spawnInterval > 0 && tick % spawnInterval == 0) addRandomBoolan();
    if (tick % 10 == 0) {
        // The win is confirmed on whole seconds only: a hit that reaches the target and a
        // later one in the same second that takes it away again leave the game running.
        if (score >= targetScore) {
            // The win is settled before the time is taken down, so a target reached in the last
            // second still wins.
            gameOver = true;
            won = true;
            LevelProgress::raiseFinished("game302", kLevelCount, id);
            return;
        }
        --remainingTime;
        std::snprintf(buf, sizeof buf, "%d", remainingTime);
        if (timeLabel) timeLabel->setString(buf);
        if (remainingTime <= 10) playEffect("ef_clock2.mp3");
        if (remainingTime < 1) {
            gameOver = true;
            return;
        }
        // Burst and escaped balloons are just hidden until now; the list is swept here and not in
        // hitTest, whose loop runs over it.
        removeHiddenSprites(balloons);
    }
    hitTest();
}

void GameSence302::hitTest() {
    if (!arrow) return;
    const Rect arrowBox = arrow->getBoundingBox();
    for (Sprite* balloon : balloons) {
        // A burst balloon stays in the list until the next sweep; without the visibility test it
        // would score again.
        if (!balloon->isVisible() || !arrowBox.intersectsRect(balloon->getBoundingBox())) continue;
        const Vec2 at = balloon->getPosition();
        const int kind = balloon->getTag();
        playSpalshAnim(at.x, at.y, kind);
        const Vec2 badgeTo = scoreLabel ? Vec2(scoreLabel->getPositionX(), scoreLabel->getPositionY() - 30 * sy()) : at;
        if (kind > 9) {
            playEffect("ef_point_remove.mp3");
            playPointAnimam(at.x, at.y, badgeTo.x, badgeTo.y, false, kind);
            // Ten off with a floor of zero: 14 becomes 4, 7 becomes 0.
            score = score <= 10 ? 0 : score - 10;
        } else {
            playEffect("game302_add_point.mp3");
            playPointAnimam(at.x, at.y, badgeTo.x, badgeTo.y, true, kind);
            score += kind;
        }
        updateScore(score, targetScore);
        // Stopping the flight first keeps its MoveTo and Hide from acting on the arrow once update
        // has put it back.
        arrow->stopAllActions();
        arrow->setVisible(false);
        balloon->setVisible(false);
        arrowReady = false;
        return;  // one hit per tick
    }
}

void GameSence302::addRandomBoolan() {
    const int kind = range_random(kindMin, kindMax);
    const int r1 = std::rand();
    const int r2 = std::rand();
    const int x = r2 % 36 + 60;
    lastKind = kind;
    std::snprintf(buf, sizeof buf, "%s%d%s", "game302_", kind, ".png");
    Sprite* balloon = Sprite::create(buf);
    if (!balloon) balloon = Sprite::create();
    if (!balloon) return;
    balloon->setPosition(pct(float(x), -10));
    balloon->setAnchorPoint(Vec2(0.5f, 0.5f));
    scaleToWindow(balloon, 0.45f);
    balloon->setTag(kind);
    if (Texture2D* texture = balloon->getTexture()) texture->setAntiAliasTexParameters();
    addChild(balloon, 0);
    balloons.push_back(balloon);
    // On level 1 the remainder by 101 plus 150 gives 15.0 to 25.0 seconds; an r1 of 250 gives 48 +
    // 150, or 19.8. Start and end lie ten percent outside the window.
    const float seconds = float(r1 % (riseMax - riseMin + 1) + riseMin) / 10.0f;
    balloon->runAction(Sequence::create(MoveTo::create(seconds, pct(float(x), 110)), Hide::create()));
}

// The burst is a sprite of its own, as the balloon is hidden at the hit. Its steps run in turn:
// frames, spoken number, removal; without frames the number comes at once.
void GameSence302::playSpalshAnim(float x, float y, int kind) {
    Sprite* burst = Sprite::create("bigboom_1.png");
    if (!burst) burst = Sprite::create();
    if (!burst) return;
    burst->setPosition(Vec2(x, y));
    burst->setAnchorPoint(Vec2(0.5f, 0.5f));
    scaleToWindow(burst, 0.5f);
    burst->setTag(kind);
    addChild(burst, 0);
    std::vector<FiniteTimeAction*> steps;
    if (Animation* frames = makeAnimation("bigboom_", 3, 0.2f, false)) steps.push_back(Animate::create(frames));
    if (kind <= 9) {
        char voice[32];
        std::snprintf(voice, sizeof voice, "%s%d%s", "game302_", kind, ".mp3");
        // The callback runs after this function has returned, so it holds a copy of the name and
        // not the local buffer.
        const std::string file = voice;
        steps.push_back(CallFunc::create([file] { playEffect(file); }));
    }
    steps.push_back(RemoveSelf::create());
    burst->runAction(Sequence::create(steps));
}

void GameSence302::playPointAnimam(float x, float y, float toX, float toY, bool add, int kind) {
    if (add)
        std::snprintf(buf, sizeof buf, "%s%d%s", "game302_add_point", kind, ".png");
    else
        std::snprintf(buf, sizeof buf, "%s", "game302_remove_point.png");
    Sprite* badge = Sprite::create(buf);
    if (!badge) badge = Sprite::create();
    if (!badge) return;
    badge->setPosition(Vec2(x, y));
    badge->setAnchorPoint(Vec2(0.5f, 0));
    scaleToWindow(badge, 0.6f);
    if (Texture2D* texture = badge->getTexture()) texture->setAntiAliasTexParameters();
    addChild(badge, 0);
    badge->runAction(Sequence::create(MoveBy::create(1.0f, Vec2(0, 50)), MoveTo::create(0.5f, Vec2(toX, toY)),
                                      RemoveSelf::create()));
}

void GameSence302::showResult(bool success) {
    addSprite("resultbg.png", 50, 50, 1.0f, 3);
    const char* picture = "resultbg_fail.png";
    if (success) {
        playEffect("result_success.mp3");
        picture = id >= kLevelCount ? "resultbg_finish.png" : "resultbg_success.png";
    } else {
        playEffect("result_fail.mp3");
    }
    resultPicture = addSprite(picture, 50, 45, 0.6f, 3);
    mainBtn = addSprite("btn_main.png", 38, 33, 1.0f, 3);
    retryBtn = addSprite("btn_retry.png", 50, 33, 1.0f, 3);
    // Left null after a loss or on level 5, which the touch handler takes as no button.
    if (success && id < kLevelCount) nextBtn = addSprite("btn_start.png", 62, 33, 1.0f, 3);
}
