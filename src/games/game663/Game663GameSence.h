// Number whack-a-mole: hamsters holding numbers pop out of nine holes, and level k asks
// for the hamsters showing k. Each right hit counts towards the level's target; one
// wrong hit loses the level at once.
#pragma once
#include <vector>

#include "common/LevelScene.h"

class Game663GameSence : public LevelScene<Game663GameSence> {
public:
    // `id` (LevelScene) is the level, and also the number to hit.
    bool init() override;
    void initData(int level);
    void addHoles();
    void playCangShuAnim(int hole, int number);
    void playChuiZiAnim(float x, float y);
    void addPointAnimam(float x, float y, float toX, float toY);
    void removePointAnimam(float x, float y, float toX, float toY);
    void updateScore(int hits, int target);
    void addResultSprites(bool won);
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    // Where a hamster of hole `hole` (1..9) stands, in window points.
    eng::Vec2 hamsterPosition(int hole) const;

    // ---- observation for tests and tools --------------------------------------------------
    int getHits() const { return hits; }
    int getTargetHits() const { return targetHits; }
    int getLastHole() const { return lastHole; }
    int getNumberMin() const { return numberMin; }
    int getNumberMax() const { return numberMax; }
    bool isGameOver() const { return gameOver; }
    bool isWon() const { return won; }
    bool isLeaving() const { return leaving; }
    const std::vector<eng::Sprite*>& getHamsters() const { return hamsters; }
    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getMainButton() const { return mainBtn; }
    eng::Sprite* getRetryButton() const { return retryBtn; }
    eng::Sprite* getNextButton() const { return nextBtn; }

private:
    void leaveTo(eng::Scene* scene, SceneTransition kind);
    void flyBadge(const char* image, float x, float y, float toX, float toY);

    eng::Sprite* backBtn = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Sprite* mainBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    eng::Sprite* retryBtn = nullptr;
    std::vector<eng::Sprite*> hamsters;
    int lastNumber = 1;
    int lastHole = 1;
    int target = 1;  // the number to hit
    int hits = 0;
    // Level 1's row until initData applies the level played.
    int targetHits = 10;
    float stayTime = 1.2f;
    int spawnInterval = 12;
    float frameDelay = 0.2f;
    int numberMin = 1, numberMax = 2;
    bool gameOver = false;
    bool won = false;
    int resultCountdown = 5;
    int tick = 0;
    bool leaving = false;
};
