// Memory cards: number cards lie face down; two turned cards showing the same number
// vanish with a burst, others turn back after a short look.
#pragma once
#include <memory>
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence5 : public LevelledGame<GameSence5> {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // Swaps each position once with a uniformly drawn position.
    static void randomArrayOrder(int* values, int length);
    void addAllClosedSprite();
    void addOneClosedSprite(const char* file, float xPercent, float yPercent, int value, float scale);
    void turn(eng::Sprite* card);
    void turnCallback1ChangeNum(eng::Node* card);
    void turnCallback2CheckRight();
    void turnCallback3ChangeGate();
    void turnBack(eng::Sprite* card);
    void turnBackCallbackChangeClosed(eng::Node* card);

    // Observation for tests and tools.
    int getCardCount() const { return cardCount; }
    const std::vector<eng::Sprite*>& getCards() const { return cards; }
    eng::Sprite* getFirstOpenCard() const { return firstOpen; }
    eng::Sprite* getSecondOpenCard() const { return secondOpen; }
    int getOpenCount() const { return openCount; }
    int getTurnedCount() const { return turnedCount; }
    int getMatchedCount() const { return matchedCount; }

private:
    float cardScale() const { return id == 3 ? 0.45f : 0.8f; }

    int cardCount = 0;
    std::unique_ptr<int[]> values;
    std::vector<eng::Sprite*> cards;  // creation order, tag = value
    eng::Sprite* firstOpen = nullptr;
    eng::Sprite* secondOpen = nullptr;
    int openCount = 0;
    int turnedCount = 0;
    int matchedCount = 0;
};
