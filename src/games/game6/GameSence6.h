// Ring towers: numbered rings are dragged between three towers, never onto a smaller
// ring; the level is won when every ring stands on the right-hand tower.
#pragma once
#include <map>
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence6 : public LevelledGame<GameSence6> {
public:
    static eng::Scene* createScene(int level, bool restartMusic);
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    void addTower();
    void addGateRings();
    void addOneRing(int tower, int slot, int ringNo);
    void moveRing(int ringNo, int fromTower, int toTower);
    int getTowerRingCount(int tower) const;
    int getTowerTopRingId(int tower) const;
    void fromTowerRemoveTop(int tower);
    void toTowerAddTop(int tower, int ringNo);
    eng::Vec2 getNewRingPosition(int tower, int slot) const;
    bool isNearTower(float x1, float x2) const;
    bool isGameWin() const;
    void changGate();

    // Observation for tests and tools.
    eng::Sprite* getTower(int tower) const;
    eng::Sprite* getRing(int ringNo) const;
    eng::Sprite* getHint() const { return hint; }
    eng::Sprite* getDraggedRing() const { return dragRing; }
    const std::vector<int>& getTowerStack(int tower) const;
    bool isWon() const { return isWin; }

private:
    void putDraggedRingBack();

    int ringCount = 2;
    std::map<int, eng::Sprite*> towers;  // tower index 1..3
    std::map<int, eng::Sprite*> rings;   // ring number 1..7, 1 the smallest
    std::vector<int> stacks[3];          // ring numbers bottom first
    eng::Sprite* dragRing = nullptr;
    eng::Vec2 dragStartPos;
    int dragFromTower = 0;
    int dragTouchId = 0;
    bool isWin = false;
    eng::Sprite* hint = nullptr;
};
