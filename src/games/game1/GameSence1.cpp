/*
 * Runs a counting game: the child taps fruits to count them aloud, then picks the button with the
 * right number. init takes the level from the static `id`, lays out that level's fruits and three
 * number buttons, and onTouchBegan handles what the frame leaves over. Counting is optional, as
 * the answer is checked against the level table and not against the number of fruits tapped. A
 * right answer blocks further play, and when its mark's animation ends the frame's onLevelWon
 * takes over.
 */
#include "games/game1/GameSence1.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/GameUtil.h"

using namespace eng;

namespace {

const GameFrameConfig kGame1 = {
    .gameNo = 1,
    .levels = 9,
    .levelButtons = frame_layout::twoRows(9, 4, 33, 27, 12),
    .buttonFactor = 0.2f,
    .numberSize = 70,
    .counterSuffix = " / 9",
    .stopEffectsOnLeave = true,
    .music = "bgmusic_game1.mp3",
    .musicVolume = 0.5f,
    .createLevel = &GameSence1::createScene,
};

struct Level {
    int fruits;      // the right answer
    int numbers[3];  // buttons from top to bottom
};
// Row 1 shows three fruits and offers 3, 2, 4 from the top, so the top button is right. Each row
// must contain its own fruit count among the numbers, or the level can't be won.
constexpr Level kLevels[9] = {
    {3, {3, 2, 4}}, {5, {6, 5, 4}}, {2, {1, 3, 2}}, {4, {5, 3, 4}}, {1, {2, 1, 3}},
    {7, {8, 6, 7}}, {9, {8, 9, 7}}, {6, {6, 4, 5}}, {8, {7, 6, 8}},
};
// Fruits fill the slots from the front: a level with two uses (53, 46) and (25, 33). The two
// arrays are read with one index and must stay the same length.
constexpr float kSlotX[9] = {53, 25, 40, 24, 33, 43, 49, 29, 37};
constexpr float kSlotY[9] = {46, 33, 54, 49, 44, 38, 62, 59, 68};
constexpr float kButtonY[3] = {65, 40, 15};

}  // namespace

bool GameSence1::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kGame1, isChangeMusic);

    // An id outside 1 to 9 gives no row, and so a screen without fruits or buttons.
    const Level* row = (id >= 1 && id <= 9) ? &kLevels[id - 1] : nullptr;
    rightAnswer = row ? row->fruits : 0;
    counted = 0;
    answered = false;
    // The fruit changes with the level in turn: 1, 4, 7 are apples, 2, 5, 8 oranges and 3, 6, 9
    // pears.
    switch (id % 3) {
        case 1: fruitImage = "game1_apple.png"; break;
        case 2: fruitImage = "game1_orange.png"; break;
        default: fruitImage = "game1_pear.png"; break;
    }

    addBackground("gamebg1.png");
    initFrame(kGame1, id);

    if (id == 1) {
        playEffect("game1_ask.mp3");
        showTipAnim();
    }

    for (int k = 0; k < rightAnswer && k < 9; ++k) fruits.push_back(addSprite(fruitImage, kSlotX[k], kSlotY[k], 1.0f, 2));

    for (int i = 0; i < 3 && row; ++i) {
        Sprite* button = addSprite("game1_btnbg.png", 80, kButtonY[i], 0.9f, 0);
        // The tag carries the number shown, which onTouchBegan compares with the right answer.
        button->setTag(row->numbers[i]);
        buttons.push_back(button);
        allButtons.push_back(button);
        std::snprintf(buf, sizeof buf, "%s%d%s", "n_", row->numbers[i], ".png");
        addSprite(buf, 80, kButtonY[i], 0.3f, 0);
    }

    setTouchReady(true);
    registerTouchAndKeys();
    schedule(1.0f);
    return true;
}

void GameSence1::update(float) {}

void GameSence1::showTipAnim() {
    Sprite* hand = addSprite("handanim_1.png", 44, 47, 0.6f, 3);
    if (Animation* animation = makeAnimation("handanim_", 2, 0.25f, true))
        hand->runAction(RepeatForever::create(Animate::create(animation)));
    // Runs beside the endless animation, not after it; removing the hand at 3 seconds ends both.
    hand->runAction(Sequence::create(DelayTime::create(3.0f), RemoveSelf::create()));
}

bool GameSence1::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;

    auto fruit = std::find_if(fruits.begin(), fruits.end(), [&](Sprite* s) { return hit(s, p); });
    if (fruit != fruits.end() && !answered) {
        ++counted;
        std::snprintf(buf, sizeof buf, "%s%d%s", "n", counted, ".mp3");
        playEffect(buf);
        moveDownAndRemovSelf(*fruit);
        // Dropped from the list at once, though the sprite is still falling, so a second tap on it
        // can't count it twice.
        fruits.erase(fruit);
    }

    auto button = std::find_if(buttons.begin(), buttons.end(), [&](Sprite* s) { return hit(s, p); });
    if (button != buttons.end() && !answered) {
        Sprite* tapped = *button;
        const bool right = tapped->getTag() == rightAnswer;
        // A wrong tap leaves this false, so the child can go on counting and try the remaining
        // buttons.
        if (right) answered = true;
        // The sprite was copied out above because erasing invalidates the iterator. Each button
        // can be tried once.
        buttons.erase(button);
        showAnswerAnim(tapped, right);
    }
    return true;
}

void GameSence1::moveDownAndRemovSelf(Sprite* fruit) {
    // A faint shadow stays where the fruit lay, so the child sees what was counted.
    if (Sprite* shadow = Sprite::create(fruitImage)) {
        shadow->setPosition(fruit->getPosition());
        scaleToWindow(shadow);
        shadow->setOpacity(125);
        addChild(shadow, 1);
    }
    fruit->runAction(Sequence::create(MoveTo::create(1.0f, Vec2(fruit->getPositionX(), 0)), FadeOut::create(0.5f),
                                      RemoveSelf::create()));
}

void GameSence1::showAnswerAnim(Sprite* button, bool right) {
    // Gives 1 to 3; the frame's own cheer uses the right-answer clips 4 to 6.
    const int k = std::rand() % 3 + 1;
    std::snprintf(buf, sizeof buf, "%s%d%s", right ? "answer_right" : "answer_wrong", k, ".mp3");
    playEffect(buf);

    Sprite* mark = Sprite::create(right ? "answer_right.png" : "answer_wrong.png");
    if (!mark) mark = Sprite::create();
    if (!mark) return;
    const Vec2 at = button->getPosition();
    mark->setPosition(Vec2(at.x + 10 * sx(), at.y - 10 * sy()));
    scaleToWindow(mark);
    // The tag takes the outcome to showAnswerAnimCallback, which runs 3 seconds later, after the
    // blink and the move.
    mark->setTag(right ? 1 : 0);
    addChild(mark, 1);
    mark->runAction(Sequence::create(Blink::create(1.5f, 5), MoveTo::create(1.5f, Vec2(at.x + 100 * sx(), at.y - 10 * sy())),
                                     CallFuncN::create([this](Node* n) { showAnswerAnimCallback(n); })));
}

void GameSence1::showAnswerAnimCallback(Node* mark) {
    // A wrong mark stays beside its button; only the right one moves the game on.
    if (!mark || mark->getTag() != 1) return;
    onLevelWon();
}
