/*
 * Runs one equation question per level. init() picks the numbers and the operation from a fixed
 * table by level id, works out the result and lays out nine number buttons. A tap puts the chosen
 * number in the slot, sets the answered lock and starts a blinking mark, whose callback either
 * reports the win or clears the slot for another try. No work is done per frame; the running
 * actions carry the feedback.
 */
#include "games/game4/GameSence4.h"

#include <cstdio>
#include <cstdlib>

#include "common/GameUtil.h"

using namespace eng;

namespace {

const GameFrameConfig kGame4 = {
    .gameNo = 4,
    .levels = 20,
    .levelButtons = frame_layout::twoRows(20, 10, 24, 24, 6),
    .buttonFactor = 0.11f,
    .numberSize = 44,
    .counterSuffix = " / 20",
    .stopEffectsOnLeave = false,
    .music = "bgmusic_game4.mp3",
    .musicVolume = 0.5f,
    .createLevel = &GameSence4::createScene,
};

struct Level {
    int a, op, b;
};
// Row id - 1 belongs to level id, five rows to an operation. A new row must give a result from 1
// to 9, since no other number has a button: {9, 4, 3} gives 3.
constexpr Level kLevels[20] = {
    {1, 1, 1}, {1, 1, 2}, {2, 1, 3}, {3, 1, 4}, {5, 1, 2},  // addition
    {2, 2, 1}, {5, 2, 2}, {6, 2, 3}, {7, 2, 4}, {9, 2, 3},  // subtraction
    {1, 3, 1}, {1, 3, 2}, {2, 3, 2}, {3, 3, 2}, {3, 3, 3},  // multiplication
    {1, 4, 1}, {2, 4, 1}, {4, 4, 2}, {8, 4, 2}, {9, 4, 3},  // division
};

const char* operationImage(int op) {
    switch (op) {
        case 1: return "game4_jia.png";
        case 2: return "game4_jian.png";
        case 3: return "game4_cheng.png";
        default: return "game4_chu.png";
    }
}

}  // namespace

int GameSence4::calcuate(int x, int operation, int y) {
    switch (operation) {
        case 1: return x + y;
        case 2: return x - y;
        case 3: return x * y;
        default: return y == 0 ? 0 : x / y;
    }
}

bool GameSence4::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kGame4, isChangeMusic);

    answered = false;
    setFrameConfig(kGame4, id);
    storeLevel();
    addBackground("gamebg4.png");
    addBackButton();
    addLevelBadgeAndCounter();

    // An id outside the table leaves all three fields at 0, and calcuate() then gives 0, which
    // matches no button.
    if (id >= 1 && id <= 20) {
        a = kLevels[id - 1].a;
        op = kLevels[id - 1].op;
        b = kLevels[id - 1].b;
    }
    std::snprintf(buf, sizeof buf, "%d", a);
    aLabel = addLabel(buf, 55, 31, 52, Color3B::BLACK, 1.0f, 0);
    std::snprintf(buf, sizeof buf, "%d", b);
    bLabel = addLabel(buf, 55, 50, 52, Color3B::BLACK, 1.0f, 0);
    answerLabel = addLabel("?", 55, 70, 52, Color3B::BLACK, 1.0f, 0);
    answerLabel->runAction(Blink::create(3.0f, 6));
    opSprite = addSprite(operationImage(op), 40.5f, 52, 0.5f, 0);
    result = calcuate(a, op, b);

    for (int i = 1; i <= 9; ++i) {
        Sprite* button = addSprite("game1_btnbg.png", float(10 * i), 10, 0.65f, 0);
        // The tag is the number itself, and onTouchBegan() compares it with the result. The digit
        // picture on top is not in answerButtons, so it takes no part in hit testing.
        button->setTag(i);
        answerButtons.push_back(button);
        std::snprintf(buf, sizeof buf, "%s%d%s", "n_", i, ".png");
        addSprite(buf, float(10 * i), 10, 0.2f, 0)->setTag(i);
    }

    initSelectGateDialog();
    addSelectGateOpenButton();
    setTouchReady(true);
    registerTouchAndKeys();
    return true;
}

void GameSence4::update(float) {}

bool GameSence4::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;
    if (answered) return true;

    for (Sprite* button : answerButtons) {
        if (!hit(button, p)) continue;
        playEffect("ef_gamebtn.mp3");
        std::snprintf(buf, sizeof buf, "%d", button->getTag());
        // The slot may still be mid-blink; the chosen number must show.
        answerLabel->stopAllActions();
        answerLabel->setVisible(true);
        answerLabel->setString(buf);
        // Set before the feedback starts, so further number taps are swallowed until the callback
        // clears it after a wrong answer.
        answered = true;
        showAnswerAnim(button->getTag() == result);
        break;
    }
    return true;
}

void GameSence4::showAnswerAnim(bool right) {
    const int n = 1 + std::rand() % 3;
    std::snprintf(buf, sizeof buf, "%s%d%s", right ? "answer_right" : "answer_wrong", n, ".mp3");
    playEffect(buf);

    Sprite* mark = Sprite::create(right ? "answer_right.png" : "answer_wrong.png");
    // An empty sprite still runs the blink and its callback, without which a wrong answer would
    // never unlock the buttons.
    if (!mark) mark = Sprite::create();
    if (!mark) return;
    const Vec2 slot = answerLabel->getPosition();
    mark->setPosition(Vec2(slot.x + 30 * sx(), slot.y - 30 * sy()));
    scaleToWindow(mark);
    // The tag carries the verdict to showAnswerAnimCallback().
    mark->setTag(right ? 1 : 0);
    addChild(mark, 1);
    mark->runAction(Sequence::create(Blink::create(1.5f, 6),
                                     CallFuncN::create([this](Node* node) { showAnswerAnimCallback(node); })));
}

void GameSence4::showAnswerAnimCallback(Node* mark) {
    // After a right answer the lock stays set, so no second tap can report the win again.
    if (mark->getTag() == 1) {
        onLevelWon();
        return;
    }
    mark->removeFromParent();
    answerLabel->setString("?");
    answered = false;
}
