// Hamster holes: hamsters pop up from nine holes one after another; each hit counts
// one up, says the new score and floats it up. Reaching the level's target wins.
#pragma once
#include <list>

#include "games/frame/LevelledGame.h"

class GameSence8 : public LevelledGame<GameSence8> {
public:
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void addHoles();
    void playCangShuAnim(int hole);
    void updateUserPoint();
    void numMoveUpAndRemovSelf(int number, float fontSize, float x, float y);
    void runFinish();
    void runFinishCallBack();
    void runFinishCallBack2();

    // Hole centre in window points (holes 1..9).
    eng::Vec2 holePosition(int hole) const;

    // Observation for tests and tools.
    int getScore() const { return score; }
    int getTargetScore() const { return targetScore; }
    int getLastHole() const { return lastHole; }
    bool isFinished() const { return isFinish; }
    const std::list<eng::Sprite*>& getHamsters() const { return hamsters; }
    eng::Label* getScoreLabel() const { return scoreLabel; }

private:
    int tick = 0;
    int period = 15;
    int lastHole = 1;
    float stayTime = 1.0f;
    float frameDelay = 0.2f;
    int targetScore = 20;
    int score = 0;
    bool isFinish = false;
    std::list<eng::Sprite*> hamsters;  // newest first
    eng::Label* scoreLabel = nullptr;
};
