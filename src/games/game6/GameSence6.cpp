/*
 * Runs the ring puzzle on three stacks of ring numbers, with the sprites following them. init
 * takes the ring count from the level and puts all rings on tower 1. A touch near a tower lifts
 * the sprite of its top ring, but the stack stays as it was until the ring is dropped. Then
 * moveRing changes both, or the sprite goes back to where it was taken. The win test runs after
 * each accepted move, and a win blocks further dragging.
 */
#include "games/game6/GameSence6.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>


using namespace eng;

namespace {
constexpr int kLevels = 6;
// Slot heights in per mille of the window height, slot 1 on top, slot 7 at the bottom.
constexpr int kSlotY[8] = {0, 514, 446, 378, 310, 242, 174, 106};
// A shared empty stack, so getTowerStack can return a reference even for a tower number outside 1
// to 3.
const std::vector<int> kNoStack;

const GameFrameConfig kFrame = {
    .gameNo = 6,
    .levels = kLevels,
    .levelButtons = frame_layout::twoRows(kLevels, 3, 36, 36, 15),
    .buttonFactor = 0.2f,
    .numberSize = 70,
    .openButtonImage = "game0_selectgate_btn_left.png",
    .openButton = {3.8f, 75},
    .openButtonFactor = 0.45f,
    .badge = {12, 90},
    .badgeFactor = 0.8f,
    .counter = {15, 90},
    .counterSuffix = " / 6",
    .counterFontSize = 44,
    .stopEffectsOnLeave = false,
    .music = "bgmusic_game2.mp3",  // shared with the vegetable basket
    .musicVolume = 0.5f,
    .createLevel = &GameSence6::createScene,
};
}  // namespace

Scene* GameSence6::createScene(int level, bool restartMusic) {
    // The level comes from the store: a damaged value would build that many rings.
    return LevelledGame::createScene(std::clamp(level, 1, kLevels), restartMusic);
}

bool GameSence6::init() {
    if (!MiniGameFrame::init()) return false;
    playFrameMusic(kFrame, isChangeMusic);

    isWin = false;
    dragRing = nullptr;
    dragFromTower = 0;
    // Level 1 has 2 rings and level 6 has 7, as many as there are slots. addGateRings reads this,
    // so it must be set first.
    ringCount = id + 1;

    setFrameConfig(kFrame, id);
    storeLevel();
    addBackground("gamebg6.png");
    addBackButton();
    addLevelBadgeAndCounter();
    addTower();
    addGateRings();
    if (id == 1) hint = addSprite("game6_msg_tishi.png", 56, 40, 0.8f, 3);
    initSelectGateDialog();
    addSelectGateOpenButton();

    setTouchReady(true);
    registerTouchAndKeys();
    return true;
}

void GameSence6::update(float) {}

// ---- towers and rings -----------------------------------------------------------------------

void GameSence6::addTower() {
    for (int index = 1; index <= 3; ++index) {
        // Towers stand at 25, 55 and 85 per cent of the width. getNewRingPosition uses the same
        // formula; change both together or the rings miss their towers.
        Sprite* tower = addSprite("game6_tower.png", float(30 * index - 5), 41);
        if (!tower) continue;
        scaleToWindow(tower, 0.5f, 1.0f);
        towers[index] = tower;
    }
}

void GameSence6::addGateRings() {
    // All rings start on the left tower, the largest at the bottom.
    for (int ringNo = ringCount, slot = 7; ringNo >= 1; --ringNo, --slot) addOneRing(1, slot, ringNo);
}

void GameSence6::addOneRing(int tower, int slot, int ringNo) {
    std::snprintf(buf, sizeof buf, "%s%d%s", "game6_ring_", ringNo, ".png");
    Sprite* ring = Sprite::create(buf);
    // A missing picture leaves an empty sprite with the ring's number, which still counts in the
    // stack and can be dragged: picking goes by the tower, not by the ring's outline.
    if (!ring) ring = Sprite::create();
    if (!ring) return;
    ring->setPosition(getNewRingPosition(tower, slot));
    scaleToWindow(ring, 0.4f);
    ring->setTag(ringNo);
    addChild(ring);
    rings[ringNo] = ring;
    toTowerAddTop(tower, ringNo);
}

Vec2 GameSence6::getNewRingPosition(int tower, int slot) const {
    if (slot < 1) slot = 1;
    if (slot > 7) slot = 7;
    return {winSize.width * float(30 * tower - 5) / 100.0f, winSize.height * float(kSlotY[slot]) / 1000.0f};
}

// Only the horizontal distance counts, so a ring can be picked up or dropped at any height.
bool GameSence6::isNearTower(float x1, float x2) const { return std::fabs(x1 - x2) <= 100.0f * sx(); }

int GameSence6::getTowerRingCount(int tower) const { return int(getTowerStack(tower).size()); }

int GameSence6::getTowerTopRingId(int tower) const {
    const std::vector<int>& stack = getTowerStack(tower);
    // 0 stands for an empty tower; no ring uses it, since ring numbers start at 1.
    return stack.empty() ? 0 : stack.back();
}

void GameSence6::fromTowerRemoveTop(int tower) {
    if (tower < 1 || tower > 3 || stacks[tower - 1].empty()) return;
    stacks[tower - 1].pop_back();
}

void GameSence6::toTowerAddTop(int tower, int ringNo) {
    if (tower < 1 || tower > 3) return;
    stacks[tower - 1].push_back(ringNo);
}

const std::vector<int>& GameSence6::getTowerStack(int tower) const {
    return tower >= 1 && tower <= 3 ? stacks[tower - 1] : kNoStack;
}

// The count is enough: the drop rule keeps each stack in order, so a full third tower is also
// correctly sorted.
bool GameSence6::isGameWin() const { return getTowerRingCount(3) == ringCount; }

Sprite* GameSence6::getTower(int tower) const {
    auto it = towers.find(tower);
    return it == towers.end() ? nullptr : it->second;
}

Sprite* GameSence6::getRing(int ringNo) const {
    auto it = rings.find(ringNo);
    return it == rings.end() ? nullptr : it->second;
}

void GameSence6::moveRing(int ringNo, int fromTower, int toTower) {
    Sprite* ring = getRing(ringNo);
    // Read before toTowerAddTop: the rings already there give the free slot. An empty tower gives
    // slot 7, one with three rings gives slot 4.
    int slot = 7 - getTowerRingCount(toTower);
    if (ring) ring->setPosition(getNewRingPosition(toTower, slot));
    fromTowerRemoveTop(fromTower);
    toTowerAddTop(toTower, ringNo);
}

// ---- touches ------------------------------------------------------------------------------------

bool GameSence6::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (frameTouchBegan(p)) return true;
    // One ring at a time: a second finger neither picks up another ring nor drops this one.
    if (isWin || dragRing) return true;

    if (hint && hit(hint, p)) {
        playButtonSound();
        hint->removeFromParent();
        hint = nullptr;
        return true;
    }
    for (int index = 1; index <= 3; ++index) {
        Sprite* tower = getTower(index);
        if (!tower || !isNearTower(tower->getPositionX(), p.x)) continue;
        if (getTowerRingCount(index) > 0) {
            dragRing = getRing(getTowerTopRingId(index));
            if (dragRing) {
                playEffect("game6_get.mp3");
                dragRing->setLocalZOrder(1);
                // Kept for putDraggedRingBack. The stack is not touched here, so undoing a drag
                // needs only the position.
                dragStartPos = dragRing->getPosition();
                dragFromTower = index;
                dragTouchId = touch->getID();
            }
        }
        // The first tower near the touch ends the search, even if it is empty.
        break;
    }
    return true;
}

void GameSence6::onTouchMoved(Touch* touch, Event*) {
    if (isResultShown() || !isTouchReady() || isWin || !dragRing || touch->getID() != dragTouchId) return;
    dragRing->setPosition(touch->getLocation());
}

void GameSence6::putDraggedRingBack() {
    if (dragRing) dragRing->setPosition(dragStartPos);
}

void GameSence6::onTouchEnded(Touch* touch, Event*) {
    if (isResultShown() || !isTouchReady() || isWin || !dragRing || touch->getID() != dragTouchId) return;
    const Vec2 p = touch->getLocation();

    int target = 0;
    for (int index = 1; index <= 3 && target == 0; ++index) {
        Sprite* tower = getTower(index);
        if (tower && isNearTower(tower->getPositionX(), p.x)) target = index;
    }
    const int top = getTowerTopRingId(target);
    if (target == 0) {
        playEffect("ef_wrong.mp3");
        putDraggedRingBack();
    } else if (target == dragFromTower) {
        // Tested before the size rule: the top of this tower is the dragged ring itself, which
        // would otherwise be treated as a wrong move.
        playEffect("ef_gamebtn.mp3");
        putDraggedRingBack();
    } else if (top != 0 && dragRing->getTag() >= top) {
        playEffect("ef_wrong.mp3");
        putDraggedRingBack();
    } else {
        playEffect("game6_down.mp3");
        // Reached when the tower is empty or its top ring is larger: ring 2 may go onto ring 5,
        // but not ring 5 onto ring 2.
        moveRing(dragRing->getTag(), dragFromTower, target);
        if (isGameWin()) {
            // Set before the cheer, so that no ring can be lifted during the wait.
            isWin = true;
            // Without a counter label the wait runs on the layer: the level is still won.
            cheerThenNextLevel(getLevelLabel(), [this] { changGate(); });
        }
    }
    // Ends the drag after every outcome; while dragRing is set, onTouchBegan picks up no other
    // ring.
    dragRing = nullptr;
    dragFromTower = 0;
}

// A cancelled drag (the system took the touch) must not leave a ring hanging in the air.
void GameSence6::onTouchCancelled(Touch* touch, Event*) {
    if (!dragRing || touch->getID() != dragTouchId) return;
    putDraggedRingBack();
    dragRing = nullptr;
    dragFromTower = 0;
}

void GameSence6::changGate() { onLevelWon(); }
