// Equation answers: a op b = ? with nine number buttons; the chosen number fills the
// slot and a tick or a cross blinks beside it. A wrong answer may be tried again.
#pragma once
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence4 : public LevelledGame<GameSence4> {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void showAnswerAnim(bool right);
    void showAnswerAnimCallback(eng::Node* mark);

    // The result of a op b for the operation codes 1 (+), 2 (-), 3 (x), other (integer
    // division; a zero divisor gives 0).
    static int calcuate(int a, int op, int b);

    // Observation for tests and tools.
    int getA() const { return a; }
    int getB() const { return b; }
    int getOperation() const { return op; }
    int getResult() const { return result; }
    bool isAnswered() const { return answered; }
    const std::vector<eng::Sprite*>& getAnswerButtons() const { return answerButtons; }
    eng::Label* getAnswerLabel() const { return answerLabel; }

private:
    int a = 0, b = 0, op = 0, result = 0;
    bool answered = false;
    std::vector<eng::Sprite*> answerButtons;  // tag = number 1..9
    eng::Label* aLabel = nullptr;
    eng::Label* bLabel = nullptr;
    eng::Label* answerLabel = nullptr;
    eng::Sprite* opSprite = nullptr;
};
