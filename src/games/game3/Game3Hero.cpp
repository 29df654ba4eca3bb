/*
 * Steers the hero by setting the velocity of a physics body that GameSence3 attaches after
 * creation. Without that body the hero can still turn to face a point but doesn't move.
 */
#include "games/game3/Game3Hero.h"

#include <box2d/box2d.h>

#include <cmath>

#include "common/SceneBase.h"
#include "engine/Engine.h"

using namespace eng;

namespace {
constexpr float kPointsPerMetre = 40.0f;
}

Game3Hero* Game3Hero::createtHero(const std::string& file) { return createAndInit<Game3Hero>(file); }

bool Game3Hero::init(const std::string& file) {
    // Missing art still gives a working hero, just an invisible one.
    if (!initWithFile(file) && !Sprite::init()) return false;
    speed = 2.5f * Director::getInstance()->getWinSize().height / 480.0f;
    return true;
}

void Game3Hero::runAnim() {
    // Clears a running animation first, so that a second call doesn't stack another on top.
    stopAllActions();
    if (Animation* animation = SceneBase::makeAnimation("game3_hero_", 4, 0.2f, true))
        runAction(RepeatForever::create(Animate::create(animation)));
}

void Game3Hero::moveToPoint(const Vec2& point) {
    setFlippedX(point.x < getPositionX());
    if (!body) return;
    const b2Vec2 at = body->GetPosition();
    // Heading measured from straight down; a quarter turn back gives the direction to p.
    const float angle = std::atan2(point.x / kPointsPerMetre - at.x, -(point.y / kPointsPerMetre - at.y));
    // The speed doesn't depend on the distance. For a point straight above, atan2 gives pi; less
    // the quarter turn, cos is near 0 and sin near 1, so the hero goes up.
    body->SetLinearVelocity(b2Vec2(speed * std::cos(angle - 1.57075f), speed * std::sin(angle - 1.57075f)));
}

bool Game3Hero::isAtHeroLeft(const Vec2& point) const { return getPositionX() > point.x; }

void Game3Hero::stopMove() {
    if (body) body->SetLinearVelocity(b2Vec2(0, 0));
}

void Game3Hero::win() {
    // GameSence3 takes steering and contacts only in state 0.
    state = 2;
    stopMove();
}
