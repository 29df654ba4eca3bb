// Timed tapping: touch each of two balloons exactly five times within ten seconds. Five
// dots on each balloon fill one by one as it is touched, so a child who cannot count or
// read yet sees how many touches the balloon wants and when it has had them.
#pragma once
#include <array>

#include "common/LevelScene.h"
#include "games/game580/Game580TimedGame.h"

class GameSence580_5 : public LevelScene<GameSence580_5, Game580TimedGame> {
public:
    bool init() override;

    int getLeftCount() const { return leftCount; }
    int getRightCount() const { return rightCount; }
    eng::Sprite* getLeftBalloon() const { return leftBalloon; }
    eng::Sprite* getRightBalloon() const { return rightBalloon; }
    static constexpr int kTouches = 5;
    using Dots = std::array<eng::Sprite*, kTouches>;
    const Dots& getLeftDots() const { return leftDots; }
    const Dots& getRightDots() const { return rightDots; }

protected:
    void onPlayTouch(const eng::Vec2& point) override;
    // With `t` at zero or below this is the last judgement, where anything but five and five
    // loses.
    void onTick(int t) override;

private:
    static void addDots(eng::Sprite* balloon, Dots& dots);
    static void showCount(const Dots& dots, int count);

    eng::Sprite* leftBalloon = nullptr;
    eng::Label* leftLabel = nullptr;
    eng::Sprite* rightBalloon = nullptr;
    eng::Label* rightLabel = nullptr;
    Dots leftDots{}, rightDots{};
    // Touches per balloon. They only grow, so a count past five cannot be mended and onTick ends
    // the game.
    int leftCount = 0, rightCount = 0;
};
