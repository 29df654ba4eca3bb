/*
 * Runs a timed game of judging sums. A touch on one of two balloons is compared with the sum
 * shown, changes the score and at once brings a new sum; the shared timed game supplies the ticks,
 * and the result is decided only when they run out.
 */
#include "games/game580/GameSence580_6.h"

#include <algorithm>
#include <cstdio>

using namespace eng;

namespace {
const Game580TimedRow kJudging = {
    .screen = {.background = "game580_gamebg6.png", .backImage = "btn_fallback3.png", .backZ = 3},
    .ticks = 600,
    .prompt = {50, 75},
    .started = {4, 88},
    .ask = "game580_ask6.mp3",
    .askAlways = false,
    .playAgainUniform = true,
    .createAgain = &GameSence580_6::createScene,
};
constexpr float kJudgePlaces[2][2] = {{35, 25}, {65, 25}};
}  // namespace

bool GameSence580_6::init() {
    if (!SceneBase::init()) return false;
    buildTimedGame(kJudging, id);
    addObjSprite("game580_ballon7.png", 1, 1);
    addObjSprite("game580_ballon3.png", 2, 2);
    progressLabel = addFontLabel("(0/10)", 80, 80, 55, Color3B::BLACK);
    sumLabel = addFontLabel("", 150, 50, 55, Color3B::BLACK);
    newSum(true);
    showSum();
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

// which picks the place and must be 1 or 2; tag is the answer the balloon stands for, read back in
// onPlayTouch.
void GameSence580_6::addObjSprite(const char* image, int which, int tag) {
    Sprite* judge = addSprite(image, kJudgePlaces[which - 1][0], kJudgePlaces[which - 1][1], 0.7f);
    if (!judge) return;
    judge->setTag(tag);
    // Blank balloons do not say which is which: a tick and a cross ride on their bodies.
    if (Sprite* mark = Sprite::create(tag == 1 ? "game580_judge_right.png" : "game580_judge_wrong.png")) {
        const Size body = judge->getContentSize();
        mark->setPosition(Vec2(body.width / 2, body.height * 0.58f));
        mark->setScale(0.8f);
        judge->addChild(mark);
    }
    judges.push_back(judge);
}

void GameSence580_6::newSum(bool first) {
    numA = first ? range_random(1, 9) : getNoRepeatRandonNum(numA, 1, 9);
    numB = first ? range_random(1, 9) : getNoRepeatRandonNum(numB, 1, 9);
    trueTotal = numA + numB;
    mode = range_random(1, 2);
    // Each mode shows the true total or a neighbour, so right and wrong are equally likely. For 4
    // + 5, mode 2 shows 8 or 9 and mode 1 shows 9 or 10.
    shownTotal = mode == 2 ? trueTotal - 1 + range_random(0, 1) : trueTotal + range_random(0, 1);
}

void GameSence580_6::showSum() {
    if (!sumLabel) return;
    std::snprintf(buf, sizeof buf, "%d%s%d%s%d", numA, "+", numB, "=", shownTotal);
    sumLabel->setString(buf);
}

void GameSence580_6::onPlayTouch(const Vec2& p) {
    auto found = std::find_if(judges.begin(), judges.end(), [&p](Sprite* j) { return hit(j, p); });
    if (found == judges.end()) return;
    const int tag = (*found)->getTag();
    const bool right = (tag == 1 && isSumRight()) || (tag == 2 && !isSumRight());
    if (right) {
        playEffect("ef_btn.mp3");
        ++score;
    } else {
        playEffect("game580_bad.mp3");
        // A wrong answer costs a point, but the score does not fall below 0.
        score = std::max(0, score - 1);
    }
    // Must follow the judging above, since isSumRight looks at the current sum.
    newSum(false);
    showSum();
    if (progressLabel) {
        std::snprintf(buf, sizeof buf, "%s%d%s%d%s", "(", score, "/", target, ")");
        progressLabel->setString(buf);
    }
}

// Reaching the target does not end the game early: a player with 10 points who then errs and ends
// on 9 still loses.
void GameSence580_6::onTick(int t) {
    if (t > 0) {
        showCountdown();
    } else if (score < target) {
        gameFail();
    } else {
        gameWin();
    }
}
