// Sum judging: a sum is shown, right or one off; the child touches the balloon for
// right or for wrong. After a minute ten points or more win.
#pragma once
#include "common/LevelScene.h"
#include <vector>

#include "games/game580/Game580TimedGame.h"

class GameSence580_6 : public LevelScene<GameSence580_6, Game580TimedGame> {
public:
    bool init() override;

    // which 1: the balloon for right (left), 2: the balloon for wrong (right).
    void addObjSprite(const char* image, int which, int tag);

    int getScore() const { return score; }
    int getA() const { return numA; }
    int getB() const { return numB; }
    int getShownTotal() const { return shownTotal; }
    bool isSumRight() const { return shownTotal == trueTotal; }
    const std::vector<eng::Sprite*>& getJudgeBalloons() const { return judges; }
    eng::Label* getSumLabel() const { return sumLabel; }
    eng::Label* getProgressLabel() const { return progressLabel; }

protected:
    void onPlayTouch(const eng::Vec2& point) override;
    void onTick(int t) override;

private:
    // A new sum; `first` draws without the rule that a and b change.
    void newSum(bool first);
    void showSum();

    int score = 0;
    int target = 10;
    int numA = 1, numB = 1;
    int trueTotal = 2, shownTotal = 2;
    int mode = 1;
    std::vector<eng::Sprite*> judges;  // tag 1: right, 2: wrong
    eng::Label* sumLabel = nullptr;
    eng::Label* progressLabel = nullptr;
};
