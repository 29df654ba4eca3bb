/*
 * Builds the numbered bubbles and steers them: a move method records a direction code and passes a
 * velocity to the physics body. The random moves pick a straight or diagonal heading on one side.
 * GameSence3 attaches the body first, then asks for a heading, and counts tick against period to
 * time the next turn.
 */
#include "games/game3/Game3Enemy.h"

#include <box2d/box2d.h>

#include <cstdlib>

#include "common/SceneBase.h"
#include "engine/core/Director.h"

using namespace eng;

Game3Enemy* Game3Enemy::createtEnemy(const std::string& file, int value) {
    return createAndInit<Game3Enemy>(file, value);
}

bool Game3Enemy::init(const std::string& file, int v) {
    // When the image can't be loaded, the plain Sprite::init still gives a working bubble without
    // a picture.
    if (!initWithFile(file) && !Sprite::init()) return false;
    value = v;
    direction = 0;
    hDirection = 4;
    tick = 0;
    // Between 80 and 160 ticks, so bubbles tend to turn at different moments.
    period = 80 + std::rand() % 81;
    // Between 0.5 and 1.0 at a window height of 480, and twice that at 960.
    speed = float(5 + std::rand() % 6) * 0.1f * Director::getInstance()->getWinSize().height / 480.0f;
    isEaten = false;
    return true;
}

int Game3Enemy::range_random(int min, int max) { return SceneBase::range_random(min, max); }

void Game3Enemy::setVelocity(float vx, float vy) {
    // Before a body is attached, a move still records its direction but sets nothing in motion.
    if (body) body->SetLinearVelocity(b2Vec2(vx, vy));
}

void Game3Enemy::moveToUp() {
    direction = 1;
    setVelocity(0, speed);
}
void Game3Enemy::moveToRight() {
    direction = 2;
    hDirection = 2;
    setVelocity(speed, 0);
}
void Game3Enemy::moveToDown() {
    direction = 3;
    setVelocity(0, -speed);
}
void Game3Enemy::moveToLeft() {
    direction = 4;
    hDirection = 4;
    setVelocity(-speed, 0);
}
void Game3Enemy::moveToLeftUp() {
    direction = 5;
    hDirection = 4;
    // 0.75 on both axes makes about 1.06 times speed along the diagonal, close to the straight
    // moves.
    setVelocity(-0.75f * speed, 0.75f * speed);
}
void Game3Enemy::moveToLeftDown() {
    direction = 6;
    hDirection = 4;
    setVelocity(-0.75f * speed, -0.75f * speed);
}
void Game3Enemy::moveToRightUp() {
    direction = 7;
    hDirection = 2;
    setVelocity(0.75f * speed, 0.75f * speed);
}
void Game3Enemy::moveToRightDown() {
    direction = 8;
    hDirection = 2;
    setVelocity(0.75f * speed, -0.75f * speed);
}

void Game3Enemy::moveLeftRandom() {
    switch (std::rand() % 3) {
        case 1: moveToLeftUp(); break;
        case 2: moveToLeftDown(); break;
        default: moveToLeft(); break;
    }
    hDirection = 4;
}

void Game3Enemy::moveRightRandom() {
    switch (std::rand() % 3) {
        case 1: moveToRightUp(); break;
        case 2: moveToRightDown(); break;
        default: moveToRight(); break;
    }
    hDirection = 2;
}

void Game3Enemy::moveRandom() {
    if (std::rand() % 2 == 1)
        moveRightRandom();
    else
        moveLeftRandom();
}

void Game3Enemy::stopMove() { setVelocity(0, 0); }
