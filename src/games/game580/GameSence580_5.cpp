/*
 * Sets up two balloons with a counter each and judges the counts once per tick. Touches only add
 * to a count. The verdict waits for onTick, which is driven by a 0.1 second schedule with 100
 * ticks to spend.
 */
#include "games/game580/GameSence580_5.h"

#include <string>

#include "app/GameUtil.h"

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
    if (!SenceBase::init()) return false;
    buildTimedGame(kTapping, id);
    leftBallon = addSprite("game580_ballon1.png", 30, 40, 0.8f);
    rightBallon = addSprite("game580_ballon4.png", 70, 40, 0.8f);
    for (Sprite* ballon : {leftBallon, rightBallon})
        if (ballon && ballon->getTexture()) ballon->getTexture()->setAntiAliasTexParameters();
    leftLabel = addFontLabel("0", 64, 30, 17, Color3B::BLACK);
    rightLabel = addFontLabel("0", 64, 70, 17, Color3B::BLACK);
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

void GameSence580_5::onPlayTouch(const Vec2& p) {
    Label* label = nullptr;
    // Points at the count of the balloon hit, so the steps below serve both sides.
    int* countOf = nullptr;
    if (hit(leftBallon, p)) {
        label = leftLabel;
        countOf = &leftCount;
    } else if (hit(rightBallon, p)) {
        label = rightLabel;
        countOf = &rightCount;
    } else {
        return;
    }
    ++*countOf;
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
