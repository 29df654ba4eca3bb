/*
 * Runs a shopping level: a buyer walks in and asks for a number of one vegetable, and the child
 * taps that many out of ten on the stall. init builds the scene, and buyerMoveCallback shows the
 * wish and opens it to touch. onTouchBegan counts accepted taps in tapCount and starts a flight
 * for each, while moveToLanziCallback counts arrivals in landedCount; the last arrival leads to
 * the cheer and onLevelWon. The two counts differ while vegetables are in the air.
 */
#include "games/game2/GameSence2.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/GameUtil.h"

using namespace eng;

namespace {

// The number of levels also stands in counterSuffix, the size of kLevels and the id check in init;
// change them together.
const GameFrameConfig kGame2 = {
    .gameNo = 2,
    .levels = 6,
    .levelButtons = frame_layout::twoRows(6, 3, 36, 36, 15),
    .buttonFactor = 0.2f,
    .numberSize = 70,
    .counterSuffix = " / 6",
    .stopEffectsOnLeave = true,
    .music = "bgmusic_game2.mp3",
    .musicVolume = 0.5f,
    .createLevel = &GameSence2::createScene,
};

// `kinds` must hold at least `quantity` entries of `type`, or the level cannot be won. Level 4 has
// exactly the seven it asks for.
struct Level {
    int type;
    int quantity;
    int kinds[10];  // stall positions 1..10
};
constexpr Level kLevels[6] = {
    {1, 4, {1, 2, 1, 1, 1, 1, 3, 2, 1, 3}}, {2, 2, {2, 3, 2, 1, 1, 3, 2, 3, 3, 2}},
    {3, 5, {2, 3, 3, 3, 1, 3, 3, 2, 3, 2}}, {1, 7, {3, 2, 1, 1, 1, 2, 1, 1, 1, 1}},
    {2, 3, {3, 2, 1, 3, 2, 1, 2, 3, 2, 1}}, {3, 6, {3, 3, 3, 1, 2, 3, 3, 1, 3, 3}},
};
// Two rows of five: position 7 is index 6, the second place of the second row, at (50, 36).
constexpr float kStallX[10] = {37, 50, 63, 76, 89, 37, 50, 63, 76, 89};
constexpr float kStallY[10] = {64, 64, 64, 64, 64, 36, 36, 36, 36, 36};

}  // namespace

const char* GameSence2::imageOfKind(int kind) {
    switch (kind) {
        case 1: return "game2_baicai.png";
        case 2: return "game2_huluobo.png";
        default: return "game2_qiezi.png";
    }
}

bool GameSence2::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kGame2, isChangeMusic);

    tapCount = 0;
    landedCount = 0;
    setTouchReady(false);
    // Guards the table access; id 3 reads kLevels[2]. For an id outside 1 to 6 the wish and the
    // stall are not filled from the table.
    if (id >= 1 && id <= 6) {
        const Level& row = kLevels[id - 1];
        wantedType = row.type;
        wantedQuantity = row.quantity;
        for (int pos = 1; pos <= 10; ++pos) stallLayout[pos] = row.kinds[pos - 1];
    }

    addBackground("gamebg2.png");
    setFrameConfig(kGame2, id);
    storeLevel();
    addBackButton();
    addLevelBadgeAndCounter();
    counterImage = addSprite("n_0.png", 40, 12, 0.5f, 0);
    for (const auto& [pos, kind] : stallLayout) {
        Sprite* vegetable = addSprite(imageOfKind(kind), kStallX[pos - 1], kStallY[pos - 1], 1.0f, 2);
        // The tag carries the kind; onTouchBegan compares it with the wish and moveToLanzi picks
        // the ghost's picture by it.
        vegetable->setTag(kind);
        touchables.push_back(vegetable);
        stall.push_back(vegetable);
    }
    buyer = addSprite("game2_buyer.png", -14, 20, 0.8f, 0);
    buyerMove(buyer);
    initSelectGateDialog();
    addSelectGateOpenButton();

    registerTouchAndKeys();
    return true;
}

void GameSence2::update(float) {}

void GameSence2::buyerMove(Sprite* who) {
    who->runAction(Sequence::create(MoveTo::create(2.5f, Vec2(winSize.width * 0.14f, who->getPositionY())),
                                    CallFunc::create([this] { buyerMoveCallback(); })));
}

void GameSence2::buyerMoveCallback() {
    playEffect("game2_saybuy.mp3");
    addSprite("game2_saybg.png", 14, 50, 0.8f, 0);
    addSprite(imageOfKind(wantedType), 10, 51, 1.0f, 0);
    std::snprintf(buf, sizeof buf, "%s%d", " x ", wantedQuantity);
    addLabel(buf, 56, 16, 51, Color3B::BLACK, 0.5f, 0);
    if (id == 1) showTipAnim();
    setTouchReady(true);
}

void GameSence2::showTipAnim() {
    Sprite* hand = addSprite("handanim_1.png", 40, 31, 0.6f, 3);
    if (Animation* animation = makeAnimation("handanim_", 2, 0.25f, true))
        hand->runAction(RepeatForever::create(Animate::create(animation)));
    // Runs beside the animation, since a sequence would never get past an endless repeat. Removing
    // the hand after 3 seconds ends both.
    hand->runAction(Sequence::create(DelayTime::create(3.0f), RemoveSelf::create()));
}

bool GameSence2::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;

    auto it = std::find_if(touchables.begin(), touchables.end(), [&](Sprite* s) { return hit(s, p); });
    if (it == touchables.end()) return true;
    Sprite* vegetable = *it;
    if (vegetable->getTag() == wantedType) {
        // With 4 wanted, `before` runs from 0 to 3 for the accepted taps. A fifth right vegetable
        // falls through to the wrong sound below.
        const int before = tapCount++;
        if (before < wantedQuantity) {
            std::snprintf(buf, sizeof buf, "%s%d%s", "n", tapCount, ".mp3");
            playEffect(buf);
            std::snprintf(buf, sizeof buf, "%s%d%s", "n_", tapCount, ".png");
            if (Texture2D* texture = TextureCache::getInstance()->getTextureForKey(buf))
                counterImage->setTexture(texture);
            else
                counterImage->setTexture(std::string(buf));
            moveToLanzi(vegetable);
            // Taken out as soon as it flies, so a second tap cannot count it again.
            touchables.erase(it);
            return true;
        }
    }
    scaleOnce(vegetable, 1.0f);
    playEffect("ef_wrong.mp3");
    return true;
}

void GameSence2::moveToLanzi(Sprite* vegetable) {
    if (Sprite* ghost = Sprite::create(imageOfKind(vegetable->getTag()))) {
        ghost->setPosition(vegetable->getPosition());
        scaleToWindow(ghost);
        ghost->setOpacity(50);
        addChild(ghost, 1);
    }
    // Several flights may overlap, so the callback receives the node that landed instead of
    // relying on a shared member.
    vegetable->runAction(Sequence::create(JumpTo::create(1.5f, pct(17, 10), 100 * sy(), 1),
                                          CallFuncN::create([this](Node* n) { moveToLanziCallback(n); })));
}

void GameSence2::moveToLanziCallback(Node* vegetable) {
    vegetable->setVisible(false);
    playEffect("ef_gamebtn.mp3");
    runAnimOnce("bigboom_", 3, 17, 10, 0.35f, 0.15f);
    // Winning waits for the last landing, not the last tap. At most wantedQuantity flights start,
    // so equality is met once.
    if (++landedCount == wantedQuantity) {
        cheerThenNextLevel(this, [this] { moveToLanziCallback2(this); });
    }
}

void GameSence2::moveToLanziCallback2(Node*) { onLevelWon(); }
