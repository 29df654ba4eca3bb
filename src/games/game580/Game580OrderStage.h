// The balloon order stages: balloons with all-different numbers from 1 to 18, popped
// in the stage's order. A balloon out of order bounces and stays; when all are popped
// the child is praised and the stage hands over by itself.
#pragma once
#include <vector>

#include "games/game580/Game580Family.h"

struct Game580OrderRow {
    Game580Screen screen;
    int count = 7;
    bool smallestFirst = true;
    const char* balloonImage = nullptr;  // one picture for all; null: "game580_ballon" + i
    std::vector<eng::Vec2> places;      // (x %, y %), balloon 1 first
    const char* ask = "";
    // What follows the last pop, one second later (the stage's id passed on).
    void (*finish)(class Game580OrderStage* stage, int id) = nullptr;
};

class Game580OrderStage : public Game580Family {
public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void update(float dt) override;
    void keyback() override { backToSelection(stageId); }

    void initNumArray();
    void addObjSprite(const char* image, int position, int number);
    void addObjLabel(const char* text, int position, int number);
    // No visible balloon comes before `number` in this stage's order.
    bool isNextInOrder(int number) const;
    void hiddenObjLabel(int number);
    void addBoomAnimation(float x, float y);
    void actionFinishCallback();

    // For the stage's finish step.
    void leaveForNextStage(eng::Scene* (*build)(int id), int id);
    void leaveForSelection(int id) { backToSelection(id); }

    const std::vector<int>& getNumbers() const { return numbers; }
    const std::vector<eng::Sprite*>& getBalloons() const { return balloons; }
    const std::vector<eng::Label*>& getLabels() const { return labels; }
    int getPoppedCount() const { return popped; }
    bool isAllPopped() const { return allPopped; }

protected:
    // The stage's init after the base layer: the screen, the numbers, the balloons.
    void buildStage(const Game580OrderRow& stage, int id);

private:
    const Game580OrderRow* stage = nullptr;
    int stageId = 1;
    int popped = 0;
    bool allPopped = false;
    int finishTicks = 0;
    float balloonScale = 0.6f;
    std::vector<int> numbers;
    std::vector<eng::Sprite*> balloons;  // creation order; tag = its number
    std::vector<eng::Label*> labels;    // creation order; tag = its number
};
