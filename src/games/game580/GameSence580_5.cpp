#include "games/game580/GameSence580_5.h"

#include <string>

#include "common/GameUtil.h"

using namespace eng;

namespace {
const Game580TimedRow kTapping = {
    .screen = {.background = "game580_gamebg5.png", .backFromCache = true, .backZ = 3},
    .ticks = 100,
    .prompt = {50, 70},
    .started = {4, 89},
    .ask = "game580_ask5.mp3",
    .askAlways = true,
    .playAgainUniform = false,
    .createAgain = &GameSence580_5::createScene,
};
}  // namespace

bool GameSence580_5::init() {
    if (!SceneBase::init()) return false;
    buildTimedGame(kTapping, id);
    leftBalloon = addSprite("game580_ballon1.png", 30, 40, 0.8f);
    rightBalloon = addSprite("game580_ballon4.png", 70, 40, 0.8f);
    for (Sprite* balloon : {leftBalloon, rightBalloon})
        if (balloon && balloon->getTexture()) balloon->getTexture()->setAntiAliasTexParameters();
    addDots(leftBalloon, leftDots);
    addDots(rightBalloon, rightDots);
    leftLabel = addFontLabel("0", 64, 30, 17, Color3B::BLACK);
    rightLabel = addFontLabel("0", 64, 70, 17, Color3B::BLACK);
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

// The five of a die on the balloon's body, filled in reading order; placed in the balloon's
// own picture space (160 x 200, the body centred 42 % from the top), so the dots scale
// and move with it.
void GameSence580_5::addDots(Sprite* balloon, Dots& dots) {
    if (!balloon) return;
    const Size size = balloon->getContentSize();
    const Vec2 die[kTouches] = {{-1, 1}, {1, 1}, {0, 0}, {-1, -1}, {1, -1}};
    for (int i = 0; i < kTouches; ++i) {
        Sprite* dot = Sprite::create("game580_dot_empty.png");
        if (!dot) continue;
        const Vec2 d = die[i];
        dot->setPosition(Vec2(size.width * (0.5f + 0.19f * d.x), size.height * (0.58f + 0.15f * d.y)));
        if (dot->getTexture()) dot->getTexture()->setAntiAliasTexParameters();
        balloon->addChild(dot);
        dots[size_t(i)] = dot;
    }
}

// One dot filled per touch; a touch past the fifth leaves them all full (the game is lost
// at the next tick).
void GameSence580_5::showCount(const Dots& dots, int count) {
    for (int i = 0; i < kTouches; ++i)
        if (dots[size_t(i)]) dots[size_t(i)]->setTexture(i < count ? "game580_dot_full.png" : "game580_dot_empty.png");
}

void GameSence580_5::onPlayTouch(const Vec2& p) {
    Label* label = nullptr;
    int* countOf = nullptr;
    const Dots* dots = nullptr;
    if (hit(leftBalloon, p)) {
        label = leftLabel;
        countOf = &leftCount;
        dots = &leftDots;
    } else if (hit(rightBalloon, p)) {
        label = rightLabel;
        countOf = &rightCount;
        dots = &rightDots;
    } else {
        return;
    }
    ++*countOf;
    showCount(*dots, *countOf);
    if (label) label->setString(std::to_string(*countOf));
    if (GameUtil::isEffectOpen) playButtonSound();
}

void GameSence580_5::onTick(int t) {
    // Exactly five each wins without waiting for the time to run out. A sixth touch on either side
    // loses just as early, since counts never go down: 5 and 6 fails.
    const bool bothFive = leftCount == 5 && rightCount == 5;
    if (t > 0) {
        if (bothFive)
            gameWin();
        else if (leftCount > 5 || rightCount > 5)
            gameFail();
        else
            showCountdown();
    } else if (bothFive) {
        // The last tick still accepts five and five; every other pair loses.
        gameWin();
    } else {
        gameFail();
    }
}
