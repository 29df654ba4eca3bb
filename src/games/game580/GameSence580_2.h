// The counting quiz: a number of equal pictures and three number cards; the right card
// is praised and a new question follows by itself, without the spoken question.
#pragma once
#include "common/LevelScene.h"
#include <vector>

#include "games/game580/Game580Family.h"

class GameSence580_2 : public LevelScene<GameSence580_2, Game580Family> {
public:
    static bool isAskPlay;  // speak the question when the scene is built

    static eng::Scene* createScene(int entry, bool askPlay);
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void initFruit(int count, int kind);
    void initAnswer(int count, int position);
    void addOneFruit(const char* image, int xPercent, int yPercent, int tag);
    void addOneAnswer(const char* image, int xPercent, int tag);
    // The number on the left card: the right number stands at `position` unless that
    // would put a card outside 1..9, then the three cards move inside.
    static int firstCard(int count, int position);

    int getCount() const { return count; }
    int getKind() const { return kind; }
    int getAnswerPosition() const { return answerPos; }
    bool isAnswered() const { return answered; }
    const std::vector<eng::Sprite*>& getCards() const { return cards; }
    const std::vector<eng::Sprite*>& getFruits() const { return fruits; }

private:
    std::vector<eng::Sprite*> cards;   // left to right; tag = the number shown
    std::vector<eng::Sprite*> fruits;  // tag = its count, 1 first
    int countdown = 13;                // ticks of 0.1 s from the right answer to the next question
    bool answered = false;
    int count = 1, kind = 1, answerPos = 1;
    float fruitScale = 0.45f;
    float cardScale = 0.8f;
};
