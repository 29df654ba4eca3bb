// The maze walker: one 34 x 34 frame of a sheet, walking in four directions through
// its physics body.
#pragma once
#include "engine/core/Sprite.h"

class b2Body;

class Game7Hero : public eng::Sprite {
public:
    Game7Hero() = default;
    static Game7Hero* createtHero(eng::Texture2D* sheet);
    bool init(eng::Texture2D* sheet);

    void runAnim(int direction);
    void moveToLeft();
    void moveToRight();
    void moveToUp();
    void moveToDown();
    void stopMove();
    void win();

    int state = 0;          // 0 playing, 2 after the level is won
    float speed = 4.0f;     // metres per second
    int moveDirection = 0;  // 0 stopped, 1 left, 2 right, 3 up, 4 down
    int faceDirection = 4;
    eng::Texture2D* sheet = nullptr;
    b2Body* body = nullptr;

private:
    void setVelocity(float vx, float vy);
};
