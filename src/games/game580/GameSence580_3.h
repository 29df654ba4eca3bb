// The story of one sum: the balloons of the first number appear while it is spoken and
// written, then "+", the second number, "=" and the total, each step blinking at its
// time; arrows step through the 45 sums in a ring.
#pragma once
#include "common/LevelScene.h"
#include <vector>

#include "games/game580/Game580Family.h"

class GameSence580_3 : public LevelScene<GameSence580_3, Game580Family> {
public:
    static int gate;  // the sum shown, 1..45

    static eng::Scene* createScene(int entry, int sum);
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void initNumData();
    void addNumABallon();
    void addNumBBallon();
    // list 1: first number, 2: second number, anything else: no list.
    void addOneBallon(const char* image, int xPercent, int yPercent, int list);
    void nodeBlink(eng::Node* node);
    void nodeStopBlink(eng::Node* node);
    void spritesBlink(const std::vector<eng::Sprite*>& sprites);
    void spritesStopBlink(const std::vector<eng::Sprite*>& sprites);
    void nodesBlink(const std::vector<eng::Node*>& nodes);
    void nodesStopBlink(const std::vector<eng::Node*>& nodes);

    int getA() const { return numA; }
    int getB() const { return numB; }
    int getTick() const { return tick; }
    eng::Label* getLabel(int n) const { return labels[n - 1]; }  // 1..5, left to right
    const std::vector<eng::Sprite*>& getBalloonsA() const { return balloonsA; }
    const std::vector<eng::Sprite*>& getBalloonsB() const { return balloonsB; }
    eng::Sprite* getPrevArrow() const { return prevArrow; }
    eng::Sprite* getNextArrow() const { return nextArrow; }

private:
    void stopClock();
    void step(int sum, SceneTransition kind);

    int numA = 1, numB = 1, total = 2;
    eng::Label* labels[5] = {};
    int tick = 0;
    int sumCount = 45;
    std::vector<eng::Sprite*> balloonsA, balloonsB;
    eng::Sprite* prevArrow = nullptr;
    eng::Sprite* nextArrow = nullptr;
};
