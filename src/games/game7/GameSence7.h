// Coin maze: a hero walks walled corridors read from a tile map, steered by four held
// arrow buttons, and collects numbered coins. The physics world and every body in it
// belong to the scene and die with it.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "games/frame/LevelledGame.h"
#include "games/PhysicsWorld.h"
#include "games/game7/Game7Eat.h"
#include "games/game7/Game7Hero.h"

class GameSence7 : public LevelledGame<GameSence7>, public b2ContactListener {
public:
    GameSence7();
    ~GameSence7() override;
    bool init() override;
    void update(float dt) override;
    void update4Physics(float dt);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void BeginContact(b2Contact* contact) override;

    void initPhysics();
    void loadTmxObjs();
    void addRoad(int gid, float x, float y, float width, float height);
    void addHero(float x, float y, float width, float height);
    void addEat(int gid, float x, float y);
    void moveUpAndRemovSelf(const char* file, float x, float y, float scale);
    void runFinish();
    void runFinishCallBack();
    void runFinishCallBack2();
    void removeBody(b2Body* body);

    // Observation for tests and tools.
    b2World* getWorld() const { return physics ? physics->get() : nullptr; }
    Game7Hero* getHero() const { return hero; }
    const std::vector<Game7Eat*>& getEats() const { return eats; }
    int getEatTotal() const { return eatTotal; }
    int getEatCount() const { return eatCount; }
    int getMapColumns() const { return mapColumns; }
    int getMapRows() const { return mapRows; }
    // Arrow buttons: 1 left, 2 right, 3 up, 4 down.
    eng::Sprite* getArrow(int direction) const;

private:
    bool isStepping() const;
    int arrowAt(const eng::Vec2& point) const;

    std::unique_ptr<PhysicsWorld> physics;
    Game7Hero* hero = nullptr;
    std::vector<Game7Eat*> eats;  // creation order
    int mapColumns = 0, mapRows = 0;
    int eatTotal = 0;
    int eatCount = 0;
    eng::Sprite* arrows[4] = {};  // left, right, up, down
    float arrowScale = 0.95f;
};
