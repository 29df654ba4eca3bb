// The Box2D world of a physics mini-game: its gravity (none for the top-down games, a
// downward pull for a platformer), optionally walled on four sides, stepped at a fixed
// rate, and each body that carries a sprite moves that sprite with it. The scene that
// owns it keeps its own game rules and its own contact listener; the listener only
// marks what it sees, since bodies must not be destroyed inside a step.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <optional>

namespace eng {
class Node;
}

class PhysicsWorld {
public:
    static constexpr float kStep = 0.025f;  // seconds of one step, one physics tick
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    // Four edges in one static body, in screen points: the floor and the ceiling at
    // `top` across `width`, and two sides of the full `height`.
    struct Walls {
        float width = 0, height = 0, top = 0;
    };
    struct Options {
        b2Vec2 gravity{0, 0};       // metres per second squared
        std::optional<Walls> walls = std::nullopt;  // none: bodies may leave the window
    };

    // `pointsPerMetre` converts between screen points and the world's metres. The walls,
    // when given, are the world's first body.
    PhysicsWorld(float pointsPerMetre, b2ContactListener* listener, const Options& options);
    PhysicsWorld(float pointsPerMetre, b2ContactListener* listener);  // no gravity, no walls
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    b2World* get() const { return world.get(); }
    float pointsPerMetre() const { return pointsPerMetre_; }


    struct BodyOptions {
        bool bullet = false;
        bool fixedRotation = false;
        bool carriesSprite = true;  // false: the sprite never moves, so it is not synced
    };
    // A body where the sprite stands.
    b2Body* addBody(eng::Node* sprite, b2BodyType type, const BodyOptions& options);

    struct FixtureOptions {
        float density = 0;
        float friction = 0;
        bool sensor = false;
        int16 group = 0;
    };
    static void addCircle(b2Body* body, float radius, const FixtureOptions& options);
    static void addBox(b2Body* body, float halfWidth, float halfHeight, const FixtureOptions& options);

    // One step of `seconds`, then every sprite-carrying body's sprite placed and turned
    // with it.
    void step(float seconds = kStep);
    // Removes the body's sprite from its parent and destroys the body.
    void removeBody(b2Body* body);

    static eng::Node* spriteOf(b2Body* body);
    // Of a contact between a fixture of group `a` and one of group `b`, the one of `b`.
    static b2Fixture* fixtureOfGroup(b2Contact* contact, int16 a, int16 b);

private:
    void addWalls(const Walls& walls);
    static void addFixture(b2Body* body, const b2Shape& shape, const FixtureOptions& options);

    float pointsPerMetre_;
    std::unique_ptr<b2World> world;
};
