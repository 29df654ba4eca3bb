// A numbered coin of the maze: a blinking sensor that the hero collects by touching.
#pragma once
#include <string>

#include "engine/core/Sprite.h"

class b2Body;

class Game7Eat : public eng::Sprite {
public:
    Game7Eat() = default;
    static Game7Eat* createtEat(const std::string& file, int value);
    bool init(const std::string& file, int value);
    void runAnim();

    b2Body* body = nullptr;
    int value = 0;  // the tile's global id, which is the number shown
    bool isCollected = false;
};
