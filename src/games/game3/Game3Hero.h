// The chasing hero of the bubble game: a sprite steered towards the finger through
// its physics body.
#pragma once
#include <string>

#include "engine/core/Sprite.h"

class b2Body;

class Game3Hero : public eng::Sprite {
public:
    Game3Hero() = default;
    static Game3Hero* createtHero(const std::string& file);
    bool init(const std::string& file);

    void runAnim();
    void moveToPoint(const eng::Vec2& point);
    bool isAtHeroLeft(const eng::Vec2& point) const;
    void stopMove();
    void win();

    int state = 0;      // 0 playing, 2 after the level is won
    float speed = 2.5f; // metres per second
    b2Body* body = nullptr;
};
