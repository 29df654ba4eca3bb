/*
 * Runs one memory game from shuffled numbers to the last matched pair. init lays down pairs of
 * values as cards, and from then on touches and sprite actions drive everything: a tap starts a
 * half turn, the end of the second turn starts the look, and the comparison removes both cards or
 * turns them back. openCount counts accepted taps and turnedCount finished turns. Both return to
 * zero together with the two card pointers, and until then a third card is refused.
 */
#include "games/game5/GameSence5.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/GameUtil.h"

using namespace eng;

namespace {

// The level count stands here in levels and in the counter text. The switch in init, the layouts
// in addAllClosedSprite and cardScale also depend on ids 1 to 3, so a new level touches them all.
const GameFrameConfig kGame5 = {
    .gameNo = 5,
    .levels = 3,
    .levelButtons = frame_layout::oneRow(3, 29, 22),
    .buttonFactor = 0.3f,
    .numberSize = 90,
    .counterSuffix = " / 3",
    .stopEffectsOnLeave = false,
    .music = "bgmusic_game5.mp3",
    .musicVolume = 0.5f,
    .createLevel = &GameSence5::createScene,
};

constexpr float kX1[4] = {40, 60, 40, 60}, kY1[4] = {55, 55, 20, 20};
constexpr float kX2[8] = {20, 40, 60, 80, 20, 40, 60, 80}, kY2[8] = {55, 55, 55, 55, 20, 20, 20, 20};
constexpr float kX3[4] = {26, 42, 58, 74}, kY3[4] = {68, 50, 32, 14};

}  // namespace

// Works by swaps alone, so every value stays in the array and the pairs remain complete.
void GameSence5::randomArrayOrder(int* array, int length) {
    for (int j = 0; j < length; ++j) {
        const int k = std::rand() % length;
        if (k != j) std::swap(array[j], array[k]);
    }
}

bool GameSence5::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kGame5, isChangeMusic);

    openCount = turnedCount = matchedCount = 0;
    firstOpen = secondOpen = nullptr;
    switch (id) {
        case 1: cardCount = 4; break;
        case 2: cardCount = 8; break;
        case 3: cardCount = 16; break;
        default: cardCount = 0; break;
    }
    if (id == 1) playEffect("game5_ask.mp3");
    // Sized for at least one element, even when an unknown id leaves cardCount at 0.
    values.reset(new int[size_t(cardCount > 0 ? cardCount : 1)]);
    // Neighbours share a number: i = 0 and 1 give 1, i = 2 and 3 give 2, and 16 cards end at 8.
    // addAllClosedSprite reads the array, so it must be filled and shuffled before that call.
    for (int i = 0; i < cardCount; ++i) values[size_t(i)] = i / 2 + 1;
    randomArrayOrder(values.get(), cardCount);

    setFrameConfig(kGame5, id);
    storeLevel();
    addBackground("gamebg5.png");
    addBackButton();
    addLevelBadgeAndCounter();
    addAllClosedSprite();
    initSelectGateDialog();
    addSelectGateOpenButton();

    setTouchReady(true);
    registerTouchAndKeys();
    return true;
}

void GameSence5::update(float) {}

void GameSence5::addAllClosedSprite() {
    for (int i = 0; i < cardCount; ++i) {
        float x = 0, y = 0;
        if (id == 1) {
            x = kX1[i], y = kY1[i];
        } else if (id == 2) {
            x = kX2[i], y = kY2[i];
        } else {
            // Level 3 fills a 4 by 4 grid row by row: card 6 takes column 2 and row 1, so it lies
            // at 58, 50 percent.
            x = kX3[i % 4], y = kY3[i / 4];
        }
        addOneClosedSprite("game5_obj_closed.png", x, y, values[size_t(i)], cardScale());
    }
}

void GameSence5::addOneClosedSprite(const char* file, float xPercent, float yPercent, int value, float scale) {
    Sprite* card = Sprite::create(file);
    // An empty sprite stands in when the image fails to load, so the card still exists and can be
    // matched.
    if (!card) card = Sprite::create();
    if (!card) return;
    card->setPosition(pct(xPercent, yPercent));
    scaleToWindow(card, scale);
    // The tag is the card's identity: it names the face image and is what the comparison reads.
    card->setTag(value);
    addChild(card);
    cards.push_back(card);
}

bool GameSence5::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;

    if (openCount == 2) {
        playEffect("ef_wrong.mp3");
        return true;
    }
    Sprite* card = nullptr;
    for (Sprite* c : cards)
        if (hit(c, p)) {
            card = c;
            break;
        }
    if (!card) return true;
    // Matched cards are only hidden and stay in the list, so a tap can still find them. With one
    // card open, that card is in secondOpen, and tapping it again must not count as a second card.
    if (!card->isVisible() || card == secondOpen) {
        playEffect("ef_wrong.mp3");
        return true;
    }
    // The newest card is always in secondOpen. The first tap leaves firstOpen null, the second
    // moves the earlier card there.
    if (secondOpen) firstOpen = secondOpen;
    secondOpen = card;
    playEffect("ef_gamebtn.mp3");
    ++openCount;
    turn(card);
    return true;
}

void GameSence5::turn(Sprite* card) {
    card->runAction(Sequence::create(RotateBy::create(0.3f, 0, 180), Hide::create(),
                                     CallFuncN::create([this](Node* n) { turnCallback1ChangeNum(n); })));
}

void GameSence5::turnCallback1ChangeNum(Node* node) {
    auto* card = static_cast<Sprite*>(node);
    std::snprintf(buf, sizeof buf, "%s%d%s", "game5_num", card->getTag(), ".png");
    card->setTexture(std::string(buf));
    // The half turn about Y mirrors the card; flipping the texture makes the number
    // read the right way round.
    card->setFlippedX(true);
    card->setVisible(true);
    // The old value is tested: the first card to finish sees 0, the second sees 1 and starts the
    // look. With taps at 0 and 0.1 s the turns end at 0.3 and 0.4 s, and the comparison comes at
    // 1.6 s.
    if (turnedCount++ == 1)
        card->runAction(Sequence::create(DelayTime::create(1.2f), CallFunc::create([this] { turnCallback2CheckRight(); })));
}

void GameSence5::turnCallback2CheckRight() {
    if (!firstOpen || !secondOpen) return;
    if (firstOpen->getTag() == secondOpen->getTag()) {
        firstOpen->setVisible(false);
        secondOpen->setVisible(false);
        playEffect("ef_right.mp3");
        for (Sprite* card : {firstOpen, secondOpen}) runAnimOnce("bigboom_", 3, card->getPosition(), 0.35f, 0.15f);
        // Counts cards, not pairs, so level 2 is won at 8.
        matchedCount += 2;
        firstOpen = secondOpen = nullptr;
        openCount = turnedCount = 0;
        if (matchedCount == cardCount) {
            // Without a counter label the wait runs on the layer: the level is still won.
            cheerThenNextLevel(levelLabel, [this] { turnCallback3ChangeGate(); });
        }
    } else {
        turnBack(firstOpen);
        turnBack(secondOpen);
    }
}

void GameSence5::turnBack(Sprite* card) {
    // RotateBy is relative: minus 180 undoes the turn made in turn and brings the card to 0
    // degrees.
    card->runAction(Sequence::create(RotateBy::create(0.3f, 0, -180), Hide::create(),
                                     CallFuncN::create([this](Node* n) { turnBackCallbackChangeClosed(n); })));
}

void GameSence5::turnBackCallbackChangeClosed(Node* node) {
    auto* card = static_cast<Sprite*>(node);
    card->setTexture(std::string("game5_obj_closed.png"));
    scaleToWindow(card, cardScale());
    // Back at 0 degrees the card is no longer mirrored, so the back is drawn unflipped
    // and looks like every card that was never turned.
    card->setFlippedX(false);
    card->setVisible(true);
    // Runs once for each of the two cards. Both started together with the same duration, so
    // clearing the shared state twice changes nothing, and new taps are accepted from here.
    firstOpen = secondOpen = nullptr;
    openCount = turnedCount = 0;
}

void GameSence5::turnCallback3ChangeGate() { onLevelWon(); }
