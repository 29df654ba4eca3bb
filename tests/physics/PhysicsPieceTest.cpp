// The shared physics piece: gravity and walls as the world is made, and the coin maze
// built on it stepping to the same world as before.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "games/PhysicsWorld.h"
#include "games/game7/GameSence7.h"
#include "tests/games/GamesTestSupport.h"
#include "tests/support/WorldHash.h"

class PhysicsPiece : public GameTest {};

TEST_F(PhysicsPiece, TheMazeStepsToItsStoredWorld) {
    auto* game = open<GameSence7>(GameSence7::createScene(1, false));
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getWorld(), nullptr);
    const eng::Vec2 start = game->getHero()->getPosition();
    // Right, up, left: the hero runs along walls and into them.
    for (auto [arrow, seconds] : {std::pair{2, 1.5}, {3, 1.0}, {1, 1.0}}) {
        const eng::Vec2 at = driver().worldCenterOf(game->getArrow(arrow));
        driver().touchDown(at);
        driver().advance(seconds);
        driver().touchUp(at);
    }
    EXPECT_GT(game->getHero()->getPosition().distance(start), 20.0f) << "the hero ran";
    const uint64_t hash = worldHash(game->getWorld());
    // The stored outcome of this play. It changes when the maze's rules, its first map
    // or its art sizes change: check the new play by eye before storing a new value.
    EXPECT_EQ(hash, 0x46c8365ccdbbeb9aull) << std::hex << hash;
}

// A ball dropped from mid-window for 2 s: gravity pulls it, the floor of the walls holds
// it, and without walls it leaves the window; without gravity it stays where it was.
TEST(PhysicsWorldOptions, GravityPullsAndTheWallsHold) {
    constexpr float kPointsPerMetre = 40, kW = 800, kH = 480;
    struct Case {
        const char* name;
        PhysicsWorld::Options options;
        float minY, maxY;  // where the ball's centre ends, in points
    } cases[] = {
        {"no gravity", {}, 239.9f, 240.1f},
        {"gravity, walls", {.gravity = {0, -10}, .walls = PhysicsWorld::Walls{kW, kH, kH}}, 19.0f, 21.0f},
        {"gravity, no walls", {.gravity = {0, -10}, .walls = std::nullopt}, -1e9f, -100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world(kPointsPerMetre, nullptr, c.options);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(400 / kPointsPerMetre, 240 / kPointsPerMetre);
        b2Body* ball = world.get()->CreateBody(&def);
        PhysicsWorld::addCircle(ball, 20 / kPointsPerMetre, {.density = 1, .friction = 0});
        for (int i = 0; i < 80; ++i) world.step();
        const float y = ball->GetPosition().y * kPointsPerMetre;
        EXPECT_GE(y, c.minY);
        EXPECT_LE(y, c.maxY);
    }
}

TEST(PhysicsWorldOptions, AStepTakesTheLengthItIsGiven) {
    // The platformer steps 0.0333 s at a time: after three such steps a falling body is
    // as fast as after four of 0.025 s, and only if each step is as long as asked.
    auto fallAfter = [](int steps, float seconds) {
        PhysicsWorld world(40, nullptr, {.gravity = {0, -10}, .walls = std::nullopt});
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.get()->CreateBody(&def);
        PhysicsWorld::addCircle(body, 0.5f, {.density = 1});
        for (int i = 0; i < steps; ++i) world.step(seconds);
        return -body->GetLinearVelocity().y;
    };
    EXPECT_NEAR(fallAfter(3, 0.0333f), 0.999f, 1e-3f);
    EXPECT_NEAR(fallAfter(4, PhysicsWorld::kStep), 1.0f, 1e-3f);
}
