/*
 * Tells one sum as a timed story. The static gate holds the sum; init checks it, turns it into two
 * numbers, adds five empty labels and starts a 0.1 s clock. On each call update advances tick, and
 * at fixed ticks it speaks a part, writes it into its label, adds balloons and moves the blinking
 * on. The arrows and the back button leave through a new scene, which receives the selection entry
 * and the sum through static fields.
 */
#include "common/LevelProgress.h"
#include "games/game580/GameSence580_3.h"

#include <cstdio>
#include <string>

#include "common/GameUtil.h"
#include "games/game580/Game580Sums.h"
#include "games/game580/GameSence580_3_gate.h"

using namespace eng;

int GameSence580_3::gate = SceneStatics::keep(GameSence580_3::gate, 1);

namespace {
const Game580Screen kStory = {
    .background = "game580_gamebg3.png",
    .backImage = "btn_fallback4.png",
};
// One place for each part of the sum, left to right: first number, plus sign, second number,
// equals sign, total.
constexpr float kLabelX[5] = {30, 40, 50, 60, 70};
// Where a row of c balloons, ten percent apart, starts (x percent).
constexpr int kRowStart[10] = {0, 50, 40, 40, 40, 30, 30, 20, 20, 10};
}  // namespace

// Both statics are set before the layer is made, because init takes no arguments and reads gate
// from there.
Scene* GameSence580_3::createScene(int entry, int sum) {
    id = entry;
    gate = sum;
    return makeSceneWith<GameSence580_3>();
}

bool GameSence580_3::init() {
    if (!SceneBase::init()) return false;
    // The check comes before gate is stored or split, so the saved progress and the story shown
    // agree on the same sum.
    gate = game580::validSum(gate);
    buildScreen(kStory);
    LevelProgress::store("game580_3_itemNo", gate);

    for (int i = 0; i < 5; ++i) labels[i] = addFontLabel("", 100, kLabelX[i], 20, Color3B::WHITE);
    prevArrow = addSprite("gamebaby_btn_prev.png", 7, 10);
    nextArrow = addSprite("gamebaby_btn_next.png", 93, 10);
    for (Sprite* arrow : {prevArrow, nextArrow})
        if (arrow && arrow->getTexture()) arrow->getTexture()->setAntiAliasTexParameters();

    // Needs the checked gate, and must run before the clock starts, since update speaks and draws
    // from numA, numB and total.
    initNumData();
    balloonsA.clear();
    balloonsB.clear();
    registerTouchAndKeys();
    schedule(0.1f);
    return true;
}

void GameSence580_3::initNumData() {
    game580::sumPair(gate, numA, numB);
    total = numA + numB;
}

// A balloon that could not be made is not put in a list, so the lists that blink hold no null
// sprites.
void GameSence580_3::addOneBallon(const char* image, int xPercent, int yPercent, int list) {
    Sprite* balloon = addSprite(image, float(xPercent), float(yPercent), 0.45f, 0);
    if (!balloon) return;
    if (balloon->getTexture()) balloon->getTexture()->setAntiAliasTexParameters();
    if (list == 1) balloonsA.push_back(balloon);
    if (list == 2) balloonsB.push_back(balloon);
}

void GameSence580_3::addNumABallon() {
    // The count is also the index into kRowStart, so it must stay within 0..9. With numA = 5 the
    // row starts at 30 and the balloons stand at 30, 40, 50, 60 and 70 percent.
    for (int i = 0; i < numA; ++i) addOneBallon("game580_ballon1.png", kRowStart[numA] + 10 * i, 60, 1);
}

void GameSence580_3::addNumBBallon() {
    for (int i = 0; i < numB; ++i) addOneBallon("game580_ballon3.png", kRowStart[numB] + 10 * i, 40, 2);
}

void GameSence580_3::nodeBlink(Node* node) { blink(node); }

// Stops all actions on the node, not just the blinking. The node is then shown again, because a
// blink cut off in its hidden half would leave it invisible.
void GameSence580_3::nodeStopBlink(Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
}

void GameSence580_3::spritesBlink(const std::vector<Sprite*>& sprites) {
    for (Sprite* s : sprites) nodeBlink(s);
}

void GameSence580_3::spritesStopBlink(const std::vector<Sprite*>& sprites) {
    for (Sprite* s : sprites) nodeStopBlink(s);
}

void GameSence580_3::nodesBlink(const std::vector<Node*>& nodes) {
    for (Node* n : nodes) nodeBlink(n);
}

void GameSence580_3::nodesStopBlink(const std::vector<Node*>& nodes) {
    for (Node* n : nodes) nodeStopBlink(n);
}

// The script of the story. The old tick is compared before the increment counts, so case 14 runs
// on the 15th call, about 1.5 s in, and the later steps follow 15 ticks apart. After 89 nothing
// matches and the finished sum stays on screen.
void GameSence580_3::update(float) {
    const int now = tick++;
    auto say = [this](int number) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game580_", number, ".mp3");
        playEffect(buf);
    };
    // Labels are counted from 1 here but from 0 in the array, so the text from write(3, ...) is
    // stilled later through labels[2].
    auto write = [this](int label, const std::string& text) {
        if (!labels[label - 1]) return;  // no font: the story goes on without its numbers
        labels[label - 1]->setString(text);
        nodeBlink(labels[label - 1]);
    };
    switch (now) {
        case 14:
            say(numA);
            write(1, std::to_string(numA));
            addNumABallon();
            spritesBlink(balloonsA);
            break;
        case 29:
            nodeStopBlink(labels[0]);
            spritesStopBlink(balloonsA);
            playEffect("game580_jiashang.mp3");
            write(2, "+");
            break;
        case 44:
            nodeStopBlink(labels[1]);
            say(numB);
            write(3, std::to_string(numB));
            addNumBBallon();
            spritesBlink(balloonsB);
            break;
        case 59:
            nodeStopBlink(labels[2]);
            spritesStopBlink(balloonsB);
            playEffect("game580_dengyu.mp3");
            write(4, "=");
            break;
        // Both rows blink together with the total, showing that it is made of the two groups: 2
        // and 3 balloons blink while 5 is spoken.
        case 74:
            nodeStopBlink(labels[3]);
            say(total);
            write(5, std::to_string(total));
            spritesBlink(balloonsA);
            spritesBlink(balloonsB);
            break;
        case 89:
            nodeStopBlink(labels[4]);
            spritesStopBlink(balloonsA);
            spritesStopBlink(balloonsB);
            break;
        default: break;
    }
}

void GameSence580_3::stopClock() { unscheduleUpdate(); }

// Once a scene change has begun, touches are swallowed, so a second tap cannot start another one.
bool GameSence580_3::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
    } else if (hit(nextArrow, p)) {
        // The sums form a ring: from 45 the next arrow goes to 1, and from 1 the previous arrow
        // goes to 45. The two arrows slide in from opposite sides.
        step(gate < sumCount ? gate + 1 : 1, SceneTransition::MoveInL);
    } else if (hit(prevArrow, p)) {
        step(gate > 1 ? gate - 1 : sumCount, SceneTransition::MoveInR);
    }
    return true;
}

void GameSence580_3::step(int sum, SceneTransition kind) {
    stopClock();
    if (GameUtil::isEffectOpen) {
        stopAllEffects();
        playButtonSound();
    }
    // The sum is captured by value and id is static, so building the next scene needs nothing from
    // this layer.
    leaveTo([sum] { return GameSence580_3::createScene(id, sum); }, kind, 0.5f);
}

void GameSence580_3::keyback() {
    if (leaving) return;
    stopAllEffects();
    playButtonSound();
    stopClock();
    // Hands the current sum to the list, which uses it to centre itself on the story just seen.
    const int sum = gate;
    leaveTo([sum] { return GameSence580_3_gate::createScene(id, sum); }, SceneTransition::FadeDown);
}
