// Fruit counting: a few fruits lie on the table; each tapped fruit drops away while a
// voice counts it, and the child answers with one of three number buttons.
#pragma once
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence1 : public LevelledGame<GameSence1> {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void showTipAnim();
    void moveDownAndRemovSelf(eng::Sprite* fruit);
    void showAnswerAnim(eng::Sprite* button, bool right);
    void showAnswerAnimCallback(eng::Node* mark);

    // Observation for tests and tools.
    int getRightAnswer() const { return rightAnswer; }
    int getCountedFruits() const { return counted; }
    bool isAnswered() const { return answered; }
    const std::vector<eng::Sprite*>& getFruits() const { return fruits; }
    const std::vector<eng::Sprite*>& getNumberButtons() const { return buttons; }
    const std::vector<eng::Sprite*>& getAllNumberButtons() const { return allButtons; }

private:
    int rightAnswer = 0;
    int counted = 0;
    bool answered = false;
    const char* fruitImage = "";
    std::vector<eng::Sprite*> fruits;      // still tappable, creation order
    std::vector<eng::Sprite*> buttons;     // still tappable, top to bottom
    std::vector<eng::Sprite*> allButtons;  // all three, top to bottom
};
