// The bubble chase: the eating order, one eat per bubble, re-entry through the walls,
// steering, the walled area, pausing, the way through both levels, and that the same
// play gives the same world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/Engine.h"
#include "games/game3/GameSence3.h"
#include "games/game3/tests/BubbleChasePlay.h"
#include "tests/games/GamesTestSupport.h"
#include "tests/support/WorldHash.h"

namespace {
constexpr float kPointsPerMetre = 40;
// Sum of the hero's and a bubble's radius at the design size, in points.
constexpr float kTouchDistance = (2.2f * 0.64f + 2.1f * 0.64f) * 0.25f * kPointsPerMetre + (2 * 1.44f) * 0.25f * kPointsPerMetre;

// Bodies are measured in metres; this gives the same point in screen units, so that it can be
// compared with sprite positions.
eng::Vec2 bodyPoint(b2Body* body) { return {body->GetPosition().x * kPointsPerMetre, body->GetPosition().y * kPointsPerMetre}; }
}  // namespace

class BubbleChase : public GameTest {
protected:
    GameSence3* game = nullptr;

    // Returns void because ASSERT_NE can only be used in a function without a result; the opened
    // layer is left in game.
    void openLevel(int level) {
        game = open<GameSence3>(GameSence3::createScene(level));
        ASSERT_NE(game, nullptr);
    }
    bool chase(int value, double maxSeconds, const std::function<bool()>& done) {
        return bubble_chase::chase(driver(), game, value, maxSeconds, done);
    }
    bool eat(int value) { return bubble_chase::eat(driver(), game, value); }
    // Compares the centres of the two bodies. The radii add up to about 56.3 points (27.5 and
    // 28.8), and the one point taken off makes sure that the circles really overlap. A bubble that
    // is gone counts as not touching.
    bool touching(int value) const {
        Game3Enemy* e = game->getEnemy(value);
        return e && bodyPoint(e->body).distance(bodyPoint(game->getHero()->body)) < kTouchDistance - 1;
    }
};

TEST_F(BubbleChase, StartsWithBubbleOneAtItsDesignPosition) {
    // Looked at as built, before the first step moves anything.
    eng::Scene* scene = GameSence3::createScene(1);
    ASSERT_NE(scene, nullptr);
    // The scene is never shown here, so the game layer is taken straight from its children.
    game = dynamic_cast<GameSence3*>(scene->getChildren().at(0));
    ASSERT_NE(game, nullptr);
    Game3Enemy* one = game->getEnemy(1);
    ASSERT_NE(one, nullptr);
    // 20 percent of 800 plus the shift of 32 gives 192; 40 percent of 480 plus 32 gives 224 for
    // the height.
    EXPECT_NEAR(one->getPositionX(), 192, 0.01);
    EXPECT_NEAR(one->getPositionY(), 224, 0.01);
    EXPECT_NEAR(bodyPoint(one->body).x, 192, 0.01);
    EXPECT_EQ(game->getEnemies().size(), 9u);
    EXPECT_NEAR(game->getHero()->getPositionX(), 400, 0.01);
    EXPECT_EQ(driver().store()["game3_need_visit_gateid"], "1");
}

TEST_F(BubbleChase, ALargerBubbleTouchedFirstStays) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        openLevel(level);
        // Neither is in turn at the start: level 1 wants the smallest first and level 2 the
        // largest, so here the wrong bubble of level 2 is a smaller one.
        const int wrong = level == 1 ? 5 : 4;
        bool touched = false;
        // The flag latches, so one moment of overlap is enough even if the bubble drifts off
        // again.
        chase(wrong, 30, [&] { return touched = touched || touching(wrong); });
        ASSERT_TRUE(touched) << "the hero never reached bubble " << wrong;
        for (int i = 0; i < 8; ++i) driver().frame();  // stay on it a while
        EXPECT_NE(game->getEnemy(wrong), nullptr);
        EXPECT_FALSE(game->getEnemy(wrong)->isEaten);
        EXPECT_FALSE(contains(effects(), "n" + std::to_string(wrong) + ".mp3"));
    }
}

TEST_F(BubbleChase, SeveralContactsInOneStepEatOnlyTheBubbleInTurn) {
    openLevel(1);
    // Bubbles 1 and 2 under the resting hero at once: both contacts begin in one step.
    const b2Vec2 at = game->getHero()->body->GetPosition();
    // 0.2 metres is 8 points, far less than the 56 at which the circles meet, so both bubbles
    // overlap the hero whatever order the contacts are reported in.
    game->getEnemy(1)->body->SetTransform(at + b2Vec2(0.2f, 0), 0);
    game->getEnemy(2)->body->SetTransform(at - b2Vec2(0.2f, 0), 0);
    // Drops the sounds of the opening, so that the check below sees just those of this one frame.
    effects();
    driver().frame();
    EXPECT_EQ(game->getEnemy(1), nullptr);
    ASSERT_NE(game->getEnemy(2), nullptr);
    // When 2 was touched, 1 was marked but not yet swept from the list, so 2 wasn't the smallest.
    EXPECT_FALSE(game->getEnemy(2)->isEaten) << "1 was still on the screen when 2 was touched";
    EXPECT_EQ(effects(), std::vector<std::string>{"n1.mp3"});
    EXPECT_EQ(game->getEnemies().size(), 8u);

    // The same contact reported twice still eats once.
    for (int i = 0; i < 40 && !game->getWorld()->GetContactList(); ++i) driver().frame();
    // Bubble 2 already overlaps the hero, so no new begin is due for it; its existing contact is
    // looked up and reported by hand.
    b2Contact* contact = nullptr;
    for (b2Contact* c = game->getWorld()->GetContactList(); c; c = c->GetNext())
        if (c->IsTouching() && (c->GetFixtureA()->GetBody() == game->getEnemy(2)->body ||
                                c->GetFixtureB()->GetBody() == game->getEnemy(2)->body))
            contact = c;
    ASSERT_NE(contact, nullptr);
    // With 1 gone the first call marks bubble 2. The second finds the mark and returns, so the
    // next frame sweeps one bubble and plays one sound.
    game->BeginContact(contact);
    game->BeginContact(contact);
    effects();
    driver().frame();
    EXPECT_EQ(effects(), std::vector<std::string>{"n2.mp3"});
    EXPECT_EQ(game->getEnemies().size(), 7u);
}

TEST_F(BubbleChase, BubblesLeavingThroughAWallReenterFromTheEdgeTheyTravelAwayFrom) {
    openLevel(1);
    int fromLeft = 0, fromRight = 0;
    std::map<Game3Enemy*, eng::Vec2> last;
    // At most 3600 frames, which is 90 seconds at 40 frames a second. The loop ends early once
    // both sides have been seen twice.
    for (int i = 0; i < 40 * 90 && (fromLeft < 2 || fromRight < 2); ++i) {
        driver().frame();
        for (Game3Enemy* e : game->getEnemies()) {
            const eng::Vec2 p = bodyPoint(e->body);
            auto it = last.find(e);
            // Bubbles drift at about one point a frame, so a jump of more than 100 points sideways
            // can only be a re-entry.
            if (it != last.end() && std::fabs(p.x - it->second.x) > 100) {
                SCOPED_TRACE(e->value);
                // Re-entry moves the body without touching its velocity, so the sign still shows
                // the heading with which the bubble left.
                const float vx = e->body->GetLinearVelocity().x;
                if (p.x < 0) {
                    EXPECT_NEAR(p.x, -40, 0.01);
                    EXPECT_GT(vx, 0) << "enters from the left moving right";
                    ++fromLeft;
                } else {
                    EXPECT_NEAR(p.x, 840, 0.01);
                    EXPECT_LT(vx, 0) << "enters from the right moving left";
                    ++fromRight;
                }
                // The new height is drawn between 20 and 70 percent of the window, here 96 to 336;
                // the small margin allows for rounding.
                EXPECT_GE(p.y, 0.2f * 480 - 0.01f);
                EXPECT_LE(p.y, 0.7f * 480 + 0.01f);
            }
            last[e] = p;
        }
    }
    EXPECT_GE(fromLeft, 2);
    EXPECT_GE(fromRight, 2);
}

TEST_F(BubbleChase, TheHeroFollowsTheFingerStopsWhenLiftedAndStaysInsideTheWalls) {
    openLevel(1);
    Game3Hero* hero = game->getHero();
    const eng::Vec2 start = hero->getPosition();
    driver().touchDown(driver().percentToPoint(10, 50));
    driver().advance(0.5);
    // At 2.5 metres per second the hero covers about 50 points in half a second, so 30 leaves some
    // room.
    EXPECT_LT(hero->getPositionX(), start.x - 30);
    EXPECT_TRUE(hero->isFlippedX()) << "faces left";
    driver().touchUp(driver().percentToPoint(10, 50));
    EXPECT_EQ(hero->body->GetLinearVelocity(), b2Vec2(0, 0));
    const eng::Vec2 stopped = hero->getPosition();
    driver().advance(0.5);
    // Half a second with no finger down must not move the hero at all, which shows that nothing
    // else pushes it.
    EXPECT_EQ(hero->getPosition(), stopped);

    // A finger at the very top: the hero stops at the wall 125 design points below it.
    driver().touchDown(driver().percentToPoint(50, 99));
    // The wall is reached long before the five seconds are over, so the hero spends the rest
    // pressed against it.
    driver().advance(5);
    driver().touchUp(driver().percentToPoint(50, 99));
    const float radius = hero->body->GetFixtureList()->GetShape()->m_radius * kPointsPerMetre;
    // The hero's centre rests one radius below the wall: 355 less 27.5 is about 327.5. The two
    // checks allow half a point above that and two below.
    EXPECT_LE(hero->getPositionY(), 480 - 125 - radius + 0.5f);
    EXPECT_GT(hero->getPositionY(), 480 - 125 - radius - 2);
}

TEST_F(BubbleChase, TheWorldRestsWhileTheLevelDialogIsOpen) {
    openLevel(1);
    driver().frame();
    driver().tapAt(driver().worldCenterOf(game->getSelectGateOpenButton()));
    ASSERT_TRUE(game->isSelectGateDialogVisible());
    // The hash stands for the state of the whole world, so an equal value after a second shows
    // that neither the bubbles nor the hero moved.
    const uint64_t before = worldHash(game->getWorld());
    driver().touchDown(driver().percentToPoint(10, 10));  // steering is ignored too
    driver().advance(1);
    driver().touchUp(driver().percentToPoint(10, 10));
    EXPECT_EQ(worldHash(game->getWorld()), before);
    driver().tapAt(driver().worldCenterOf(game->getSelectGateCloseButton()));
    driver().advance(0.1);
    // The bubbles drift by themselves, so a changed hash proves that stepping has resumed without
    // a touch.
    EXPECT_NE(worldHash(game->getWorld()), before);
}

TEST_F(BubbleChase, EatingInOrderPlaysBothLevelsToTheResult) {
    openLevel(1);
    for (int value = 1; value <= 9; ++value) ASSERT_TRUE(eat(value)) << "bubble " << value;
    // Eating 9 calls win in the same pass that removes the bubble, so the state and the halted
    // body can be checked at once, before the cheer.
    EXPECT_EQ(game->getHero()->state, 2);
    EXPECT_EQ(game->getHero()->body->GetLinearVelocity(), b2Vec2(0, 0));
    ASSERT_TRUE(runUntilScreen("GameSence3", 1));
    // The next level is another layer of the same class, so the wait compares pointers rather than
    // types.
    driver().runUntil([&] { return layer<GameSence3>() && layer<GameSence3>() != game; }, 5);
    game = layer<GameSence3>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(GameSence3::id, 2);
    EXPECT_EQ(game->getEnemies().size(), 9u);
    driver().advance(1.1);  // the page turn

    for (int value = 9; value >= 1; --value) ASSERT_TRUE(eat(value)) << "bubble " << value;
    // Leaves time for the one second delay of runFinish and the cheer. Level 2 is the last one, so
    // the result follows instead of another level.
    driver().advance(3.1);
    EXPECT_TRUE(game->isResultShown());
    EXPECT_TRUE(contains(effects(), "result_success.mp3"));
    EXPECT_EQ(driver().store()["game3_need_visit_gateid"], "2");

    driver().tapAt(driver().worldCenterOf(game->getRetryButton()));
    driver().runUntil([&] { return layer<GameSence3>() && layer<GameSence3>() != game; }, 3);
    ASSERT_NE(layer<GameSence3>(), nullptr);
    // Retry starts again from level 1, not from the level just finished.
    EXPECT_EQ(GameSence3::id, 1);
}

TEST_F(BubbleChase, TheSamePlayGivesTheSameWorld) {
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes) {
        // Speeds, periods and turns of the bubbles come from std::rand, so the two runs can only
        // match if both begin from the same state.
        restartApp();
        openLevel(1);
        eat(1);
        eat(2);
        // After two eaten bubbles the hero is steered to a fixed point, so the hash also covers
        // its movement and the later turns of the bubbles.
        driver().touchDown(driver().percentToPoint(80, 20));
        driver().advance(3);
        driver().touchUp(driver().percentToPoint(80, 20));
        hash = worldHash(game->getWorld());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // The stored outcome of this play (the same in debug, release and sanitizer builds).
    // It changes when the world's rules, the level's bubbles or their art sizes change:
    // check the new play by eye before storing a new value.
    EXPECT_EQ(hashes[0], 0xe7e0c6ececa27956ull) << std::hex << hashes[0];
}
