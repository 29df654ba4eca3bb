// Balloon archery: a boy with a bow on the left, numbered balloons rising on the right.
// The up and down buttons turn the aim in 5-degree steps; a tap anywhere else shoots.
// Balloons 1 to 9 add their number, balloon 10 takes ten away; reaching the level's
// target before the countdown ends wins, confirmed on a whole second.
#pragma once
#include <vector>

#include "common/LevelScene.h"

class GameSence302 : public LevelScene<GameSence302> {
public:
    // `id` (LevelScene) is the level being played, 1 to 5.
    static float UP_MAX;  // aim limits in degrees (clockwise positive)
    static float DOWN_MAX;

    bool init() override;
    void initData(int level);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void update(float dt) override;
    void keyback() override;

    void addRandomBoolan();
    void playSpalshAnim(float x, float y, int kind);
    void playPointAnimam(float x, float y, float toX, float toY, bool add, int kind);
    void updateScore(int score, int target);
    void buttonScale(eng::Sprite* button);
    void showResult(bool won);

    // ---- observation for tests and tools --------------------------------------------------
    int getScore() const { return score; }
    int getTargetScore() const { return targetScore; }
    int getRemainingTime() const { return remainingTime; }
    int getTick() const { return tick; }
    bool isGameOver() const { return gameOver; }
    bool isWon() const { return won; }
    bool isArrowReady() const { return arrowReady; }
    bool isLeaving() const { return leaving; }
    const std::vector<eng::Sprite*>& getBalloons() const { return balloons; }
    eng::Sprite* getArrow() const { return arrow; }
    eng::Sprite* getBow() const { return bow; }
    eng::Sprite* getLeftArm() const { return armLeft; }
    eng::Sprite* getUpButton() const { return upBtn; }
    eng::Sprite* getDownButton() const { return downBtn; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getMainButton() const { return mainBtn; }
    eng::Sprite* getRetryButton() const { return retryBtn; }
    eng::Sprite* getNextButton() const { return nextBtn; }
    eng::Sprite* getResultPicture() const { return resultPicture; }
    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Label* getTimeLabel() const { return timeLabel; }

private:
    void aim(eng::Sprite* button, float step);
    void shoot();
    void hitTest();
    void leaveTo(eng::Scene* scene, SceneTransition kind);
    eng::Sprite* addFigurePart(const char* file, float xPercent, float yPercent, const eng::Vec2& anchor,
                               float factor, int z);

    eng::Sprite* backBtn = nullptr;
    eng::Sprite* timeIcon = nullptr;
    eng::Label* timeLabel = nullptr;
    eng::Sprite* targetIcon = nullptr;
    eng::Label* scoreLabel = nullptr;
    eng::Sprite* boy = nullptr;
    eng::Sprite* armLeft = nullptr;
    eng::Sprite* bow = nullptr;
    eng::Sprite* arrow = nullptr;
    eng::Sprite* armRight = nullptr;
    eng::Sprite* upBtn = nullptr;
    eng::Sprite* downBtn = nullptr;
    eng::Sprite* mainBtn = nullptr;
    eng::Sprite* retryBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    eng::Sprite* resultPicture = nullptr;

    int tick = 0;
    bool arrowReady = true;
    bool gameOver = false;
    bool won = false;
    int resultCountdown = 5;
    // Level 1's row until initData applies the level played.
    int remainingTime = 200;
    int score = 0;
    int targetScore = 100;
    int kindMin = 1, kindMax = 10;
    int spawnInterval = 30;
    int riseMin = 150, riseMax = 250;  // tenths of a second
    std::vector<eng::Sprite*> balloons;
    int lastKind = 0;
    bool leaving = false;
};
