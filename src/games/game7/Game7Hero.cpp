/*
 * Shows the hero's walking pictures and drives its physics body. runAnim and the move methods do
 * not call each other, so a turn needs both; without a body the moves do nothing.
 */
#include "games/game7/Game7Hero.h"

#include <box2d/box2d.h>

#include "engine/Engine.h"

using namespace eng;

Game7Hero* Game7Hero::createtHero(Texture2D* sheetTexture) { return createAndInit<Game7Hero>(sheetTexture); }

bool Game7Hero::init(Texture2D* sheetTexture) {
    sheet = sheetTexture;
    // Without its sheet the hero still walks and collects, only unseen.
    if (!(sheet ? initWithTexture(sheet, Rect(0, 0, 34, 34)) : Sprite::init())) return false;
    // Grows with the window height: 4 at a height of 480, 8 at 960.
    speed = 4.0f * Director::getInstance()->getWinSize().height / 480.0f;
    return true;
}

void Game7Hero::runAnim(int direction) {
    stopAllActions();
    // Rows of the sheet: down, left, right, up.
    float row = -1;
    // 1 is left, 2 right, 3 up, 4 down. Any other value keeps row at -1, so the old animation
    // stops and none starts.
    switch (direction) {
        case 1: row = 35; break;
        case 2: row = 69; break;
        case 3: row = 103; break;
        case 4: row = 0; break;
        default: break;
    }
    Animation* animation = Animation::create();
    if (!animation) return;
    if (sheet && row >= 0)
        for (int i = 0; i < 3; ++i) animation->addSpriteFrameWithTexture(sheet, Rect(34.0f * i, row, 34, 34));
    animation->setDelayPerUnit(0.25f);
    animation->setRestoreOriginalFrame(true);
    if (!animation->getFrames().empty()) runAction(RepeatForever::create(Animate::create(animation)));
}

void Game7Hero::setVelocity(float vx, float vy) {
    if (!body) return;
    body->SetLinearVelocity(b2Vec2(vx, vy));
    // Box2D does not move a sleeping body, so a nonzero velocity also wakes it; a stop does not.
    if (vx != 0 || vy != 0) body->SetAwake(true);
}

void Game7Hero::moveToLeft() { setVelocity(-speed, 0); }
void Game7Hero::moveToRight() { setVelocity(speed, 0); }
void Game7Hero::moveToUp() { setVelocity(0, speed); }
void Game7Hero::moveToDown() { setVelocity(0, -speed); }
void Game7Hero::stopMove() { setVelocity(0, 0); }

void Game7Hero::win() {
    state = 2;
    // Without this the body could carry on with its last velocity.
    stopMove();
}
