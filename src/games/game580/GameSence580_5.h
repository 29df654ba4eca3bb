// Timed tapping: touch each of two balloons exactly five times within ten seconds.
#pragma once
#include "app/LevelScene.h"
#include "games/game580/Game580TimedGame.h"

class GameSence580_5 : public LevelScene<GameSence580_5, Game580TimedGame> {
public:
    bool init() override;

    int getLeftCount() const { return leftCount; }
    int getRightCount() const { return rightCount; }
    eng::Sprite* getLeftBallon() const { return leftBallon; }
    eng::Sprite* getRightBallon() const { return rightBallon; }

protected:
    void onPlayTouch(const eng::Vec2& point) override;
    // With `t` at zero or below this is the last judgement, where anything but five and five
    // loses.
    void onTick(int t) override;

private:
    eng::Sprite* leftBallon = nullptr;
    eng::Label* leftLabel = nullptr;
    eng::Sprite* rightBallon = nullptr;
    eng::Label* rightLabel = nullptr;
    // Touches per balloon. They only grow, so a count past five cannot be mended and onTick ends
    // the game.
    int leftCount = 0, rightCount = 0;
};
