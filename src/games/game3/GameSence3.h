// Number bubble chase: the hero follows the finger through a walled world without
// gravity and may swallow only the smallest (level 1) or largest (level 2) remaining
// bubble. The physics world belongs to the scene and dies with it.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "common/LevelScene.h"
#include "games/PhysicsWorld.h"
#include "games/frame/MiniGameFrame.h"
#include "games/game3/Game3Enemy.h"
#include "games/game3/Game3Hero.h"

class GameSence3 : public LevelScene<GameSence3, MiniGameFrame>, public b2ContactListener {
public:
    GameSence3();
    ~GameSence3() override;
    bool init() override;
    void update(float dt) override;
    void update4Physics(float dt);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void BeginContact(b2Contact* contact) override;

    void initData();
    void initPhysics();
    void addHero(float x, float y);
    void addEnemy(int value, float x, float y);
    void moveUpAndRemovSelf(const char* file, float x, float y, float scale);
    void runFinish();
    void runFinishCallBack();
    void runFinishCallBack2();
    bool isOutScreen(const eng::Vec2& point) const;
    eng::Vec2 getNewPositio(int hDirection) const;
    void removeBody(b2Body* body);
    bool isMin(int value) const;
    bool isMax(int value) const;

    // Observation for tests and tools.
    b2World* getWorld() const { return physics ? physics->get() : nullptr; }
    Game3Hero* getHero() const { return hero; }
    const std::vector<Game3Enemy*>& getEnemies() const { return enemies; }
    Game3Enemy* getEnemy(int value) const;
    bool isPhysicsReady() const { return isTouchReady(); }

private:
    // The world steps, and steering and contacts count, only while no dialog is open
    // and no result is shown.
    bool isStepping() const;

    std::unique_ptr<PhysicsWorld> physics;
    Game3Hero* hero = nullptr;
    std::vector<Game3Enemy*> enemies;  // creation order
    float outLeft = 0, outRight = 0, outBottom = 0, outTop = 0;
};
