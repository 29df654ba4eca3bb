/*
 * Makes a coin sprite that keeps its value even when its picture fails to load, and blinks it
 * twice a second without end.
 */
#include "games/game7/Game7Eat.h"

#include "engine/Engine.h"

using namespace eng;

Game7Eat* Game7Eat::createtEat(const std::string& file, int value) { return createAndInit<Game7Eat>(file, value); }

bool Game7Eat::init(const std::string& file, int v) {
    if (!initWithFile(file) && !Sprite::init()) return false;
    value = v;
    isCollected = false;
    return true;
}

void Game7Eat::runAnim() { runAction(RepeatForever::create(Blink::create(1.0f, 2))); }
