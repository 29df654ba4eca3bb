/*
 * Wraps a Box2D world and keeps sprites in line with its bodies. Positions cross the border
 * between points and metres here: addBody divides a sprite's position by the scale, and step
 * multiplies the body's position by it again. The link from body to sprite is the body's user data
 * pointer, which step and removeBody both read through spriteOf. Shape sizes given to addCircle
 * and addBox are passed on unscaled, so they are already in metres.
 */
#include "games/PhysicsWorld.h"

#include "engine/core/Node.h"

using namespace eng;

namespace {
constexpr float kRadToDeg = 57.29578f;
}

PhysicsWorld::PhysicsWorld(float pointsPerMetre, b2ContactListener* listener, const Options& options)
    : pointsPerMetre_(pointsPerMetre), world(std::make_unique<b2World>(options.gravity)) {
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    world->SetContactListener(listener);
    if (options.walls) addWalls(*options.walls);
}

PhysicsWorld::PhysicsWorld(float pointsPerMetre, b2ContactListener* listener)
    : PhysicsWorld(pointsPerMetre, listener, Options{}) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::addWalls(const Walls& walls) {
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    const float right = walls.width / pointsPerMetre_, ceiling = walls.top / pointsPerMetre_, side = walls.height / pointsPerMetre_;
    b2EdgeShape edge;
    b2FixtureDef fixture;
    // CreateFixture clones the shape, so one edge can be set anew for each of the four walls.
    fixture.shape = &edge;
    fixture.density = 0;
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(right, 0));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(0, ceiling), b2Vec2(right, ceiling));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(0, side));
    ground->CreateFixture(&fixture);
    edge.SetTwoSided(b2Vec2(right, 0), b2Vec2(right, side));
    ground->CreateFixture(&fixture);
}

b2Body* PhysicsWorld::addBody(Node* sprite, b2BodyType type, const BodyOptions& options) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(sprite->getPositionX() / pointsPerMetre_, sprite->getPositionY() / pointsPerMetre_);
    def.bullet = options.bullet;
    def.fixedRotation = options.fixedRotation;
    // Without this pointer spriteOf returns null: step leaves the sprite where it is, and
    // removeBody destroys the body but keeps the sprite.
    if (options.carriesSprite) def.userData.pointer = reinterpret_cast<uintptr_t>(sprite);
    return world->CreateBody(&def);
}

void PhysicsWorld::addFixture(b2Body* body, const b2Shape& shape, const FixtureOptions& options) {
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = options.density;
    fixture.friction = options.friction;
    fixture.restitution = 0;
    fixture.isSensor = options.sensor;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0xFFFF;
    // Category and mask let all these fixtures meet, so the group decides: two fixtures sharing a
    // negative group never collide, while a shared positive group always does.
    fixture.filter.groupIndex = options.group;
    body->CreateFixture(&fixture);
}

void PhysicsWorld::addCircle(b2Body* body, float radius, const FixtureOptions& options) {
    b2CircleShape circle;
    circle.m_radius = radius;
    addFixture(body, circle, options);
}

void PhysicsWorld::addBox(b2Body* body, float halfWidth, float halfHeight, const FixtureOptions& options) {
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    addFixture(body, box, options);
}

void PhysicsWorld::step(float seconds) {
    world->Step(seconds, kVelocityIterations, kPositionIterations);
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Node* sprite = spriteOf(body);
        if (!sprite) continue;
        const b2Vec2 p = body->GetPosition();
        sprite->setPosition(Vec2(p.x * pointsPerMetre_, p.y * pointsPerMetre_));
        // The sign flips because the two sides turn in opposite directions; a body angle of 1.5708
        // radians gives a rotation of about -90 degrees.
        sprite->setRotation(-body->GetAngle() * kRadToDeg);
    }
}

void PhysicsWorld::removeBody(b2Body* body) {
    if (!body) return;
    // The sprite is looked up before DestroyBody, since the body and its user data are gone
    // afterwards.
    if (Node* sprite = spriteOf(body)) sprite->removeFromParent();
    world->DestroyBody(body);
}

Node* PhysicsWorld::spriteOf(b2Body* body) { return reinterpret_cast<Node*>(body->GetUserData().pointer); }

b2Fixture* PhysicsWorld::fixtureOfGroup(b2Contact* contact, int16 a, int16 b) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    const int16 ga = fa->GetFilterData().groupIndex, gb = fb->GetFilterData().groupIndex;
    // Box2D may report the pair in either order, so both are tried; any other pair of groups gives
    // null.
    if (ga == a && gb == b) return fb;
    if (ga == b && gb == a) return fa;
    return nullptr;
}
