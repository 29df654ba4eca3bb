// A numbered bubble of the chase: drifts left or right, turning now and then, and
// passes through everything (its fixture is a sensor).
#pragma once
#include <string>

#include "engine/core/Sprite.h"

class b2Body;

class Game3Enemy : public eng::Sprite {
public:
    Game3Enemy() = default;
    static Game3Enemy* createtEnemy(const std::string& file, int value);
    bool init(const std::string& file, int value);

    void moveToUp();
    void moveToRight();
    void moveToDown();
    void moveToLeft();
    void moveToLeftUp();
    void moveToLeftDown();
    void moveToRightUp();
    void moveToRightDown();
    void moveLeftRandom();
    void moveRightRandom();
    void moveRandom();
    void stopMove();
    static int range_random(int min, int max);

    b2Body* body = nullptr;
    int value = 0;
    int direction = 0;
    int hDirection = 4;  // 2 rightwards, 4 leftwards
    int tick = 0;
    int period = 80;     // physics ticks between turns
    float speed = 0.5f;  // metres per second
    bool isEaten = false;

private:
    void setVelocity(float vx, float vy);
};
