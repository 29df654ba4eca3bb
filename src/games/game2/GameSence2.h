// Vegetable basket counting: a buyer walks in and asks for a number of one kind of
// vegetable; each right one tapped jumps into the basket while a voice counts it.
#pragma once
#include <map>
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence2 : public LevelledGame<GameSence2> {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void buyerMove(eng::Sprite* buyer);
    void buyerMoveCallback();
    void showTipAnim();
    void moveToLanzi(eng::Sprite* vegetable);
    void moveToLanziCallback(eng::Node* vegetable);
    void moveToLanziCallback2(eng::Node* node);

    // Observation for tests and tools.
    int getWantedType() const { return wantedType; }
    int getWantedQuantity() const { return wantedQuantity; }
    int getTapCount() const { return tapCount; }
    int getLandedCount() const { return landedCount; }
    const std::vector<eng::Sprite*>& getTouchables() const { return touchables; }
    const std::vector<eng::Sprite*>& getStall() const { return stall; }
    eng::Sprite* getCounterImage() const { return counterImage; }
    eng::Sprite* getBuyer() const { return buyer; }

    static const char* imageOfKind(int kind);

private:
    int wantedType = 0;
    int wantedQuantity = 0;
    int tapCount = 0;
    int landedCount = 0;
    std::map<int, int> stallLayout;       // stall position 1..10 -> kind
    std::vector<eng::Sprite*> touchables;  // still tappable, stall order
    std::vector<eng::Sprite*> stall;       // all ten, stall order
    eng::Sprite* counterImage = nullptr;
    eng::Sprite* buyer = nullptr;
};
