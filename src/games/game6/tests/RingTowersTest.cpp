// Ring towers: picking up, the drop rules between towers, winning only on the right
// tower, and the whole way from a level to the next one and to the result dialog.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "games/game6/GameSence6.h"
#include "games/game6/tests/RingTowersPlay.h"
#include "tests/games/GamesTestSupport.h"

// Plays the levels by dragging, through the shared helpers, and checks the outcome in three
// places: the stacks, which list ring numbers from the bottom up, the ring sprites' positions, and
// the sounds. A level has one ring more than its number, so level 1 has two and level 6 seven. The
// stacks hold the state of the game and the sprites have to follow them, which is why many tests
// check both. Winning starts a timed change of scene, after which the layer is fetched anew.
class RingTowers : public GameTest {
public:
    void dragTo(int from, float toX) { ring_towers::dragTo(driver(), from, toX); }
    // Public because the setup functions in DropRules call it through a RingTowers reference; with
    // a protected member a derived test could not do that.
    void move(int from, int to) { ring_towers::move(driver(), from, to); }
    void solve(int n, int from, int to, int via) { ring_towers::solve(driver(), n, from, to, via); }
    // Returns a copy, so the result stays as it was while the game goes on.
    static std::vector<int> stack(GameSence6* g, int tower) { return g->getTowerStack(tower); }
    // Positions are floats worked out from per mille of the window, hence the small tolerance.
    static void expectAt(const eng::Node* ring, float x, float y) {
        EXPECT_NEAR(ring->getPositionX(), x, 0.01);
        EXPECT_NEAR(ring->getPositionY(), y, 0.01);
    }
};

TEST_F(RingTowers, StartsWithTheLevelsRingsOnTheLeftTowerLargestAtTheBottom) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(4, false));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(stack(game, 1), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(stack(game, 2).empty());
    EXPECT_TRUE(stack(game, 3).empty());
    // Slots from 106 per mille at the bottom, 68 per mille apart, at the tower's x.
    expectAt(game->getRing(5), 200, 50.88f);
    // The fifth slot: 106 + 4 * 68 = 378 per mille of the height of 480 gives 181.44; x is 25 % of
    // 800.
    expectAt(game->getRing(1), 200, 181.44f);
    // Opening a level is enough to store it; nothing has to be won first.
    EXPECT_EQ(driver().store()["game6_need_visit_gateid"], "4");
    EXPECT_EQ(game->getHint(), nullptr) << "the hint is for level 1 only";
}

// Towers stand at 25, 55 and 85 percent. The rows at 12.6 and 12.4 percent from the middle tower
// lie on either side of its reach, and 40 percent is 15 away from both neighbours. A drop on the
// ring's own tower is no mistake and has a sound of its own.
TEST_F(RingTowers, DropRules) {
    struct Case {
        const char* name;
        std::function<void(RingTowers&)> setup;  // moves made first
        int from;
        float toX;
        const char* sound;
        std::vector<int> tower1, tower2, tower3;  // stacks afterwards
    };
    const std::vector<Case> cases = {
        {"between two towers", nullptr, 1, 40, "ef_wrong.mp3", {3, 2, 1}, {}, {}},
        {"just past the reach of a tower", nullptr, 1, 55 - 12.6f, "ef_wrong.mp3", {3, 2, 1}, {}, {}},
        {"back on its own tower", nullptr, 1, 25, "ef_gamebtn.mp3", {3, 2, 1}, {}, {}},
        {"on an empty tower", nullptr, 1, 85, "game6_down.mp3", {3, 2}, {}, {1}},
        {"within reach of a tower", nullptr, 1, 55 + 12.4f, "game6_down.mp3", {3, 2}, {1}, {}},
        {"on a smaller ring", [](RingTowers& t) { t.move(1, 3); }, 1, 85, "ef_wrong.mp3", {3, 2}, {}, {1}},
        {"on a larger ring", [](RingTowers& t) { t.move(1, 3); t.move(1, 2); }, 3, 55, "game6_down.mp3",
         {3}, {2, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSence6* game = open<GameSence6>(GameSence6::createScene(2, false));
        ASSERT_NE(game, nullptr);
        // Rows that need no moves first hold an empty function, and calling one would throw.
        if (c.setup) c.setup(*this);
        // Ring and place are noted after the setup and before the drag, because the drag may
        // change which ring is on top.
        const int ring = game->getTowerTopRingId(c.from);
        const eng::Vec2 before = game->getRing(ring)->getPosition();
        // Drops the sounds of the setup moves, so that the list below holds just the pick-up and
        // the drop.
        effects();
        dragTo(c.from, c.toX);
        EXPECT_EQ(effects(), (std::vector<std::string>{"game6_get.mp3", c.sound}));
        EXPECT_EQ(stack(game, 1), c.tower1);
        EXPECT_EQ(stack(game, 2), c.tower2);
        EXPECT_EQ(stack(game, 3), c.tower3);
        EXPECT_EQ(game->getDraggedRing(), nullptr);
        // Every drop that did not move the ring to another tower must put the sprite back exactly
        // where it was.
        if (std::string(c.sound) != "game6_down.mp3") expectAt(game->getRing(ring), before.x, before.y);
    }
}

TEST_F(RingTowers, ADroppedRingStandsOnTopOfItsNewTower) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(2, false));
    ASSERT_NE(game, nullptr);
    move(1, 3);
    move(1, 2);
    // Ring 1 leaves the right tower for the middle one, where ring 2 already lies.
    move(3, 2);
    EXPECT_EQ(stack(game, 2), (std::vector<int>{2, 1}));
    expectAt(game->getRing(2), 440, 50.88f);
    // The second slot: 106 + 68 = 174 per mille of 480 is 83.52. The x of 440 is 55 % of 800.
    expectAt(game->getRing(1), 440, 83.52f);
}

TEST_F(RingTowers, TouchingAnEmptyTowerPicksNothingUp) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(2, false));
    ASSERT_NE(game, nullptr);
    driver().drag({55, 12}, {85, 12}, 0.1);
    // Even a refused drop sounds, and so does picking up, so silence means that no drag began.
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(stack(game, 1), (std::vector<int>{3, 2, 1}));
}

TEST_F(RingTowers, ACancelledDragPutsTheRingBack) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(2, false));
    ASSERT_NE(game, nullptr);
    const eng::Vec2 before = game->getRing(1)->getPosition();
    driver().touchDown(driver().percentToPoint(25, 12));
    // Carries the ring away from its tower first, otherwise its place after the cancel would prove
    // nothing.
    driver().touchMove(driver().percentToPoint(50, 60));
    // Sent to the dispatcher directly for touch 0, the finger put down above.
    eng::Director::getInstance()->getEventDispatcher()->dispatchTouchCancelled(0, eng::Vec2(400, 280));
    expectAt(game->getRing(1), before.x, before.y);
    EXPECT_EQ(game->getDraggedRing(), nullptr);
}

TEST_F(RingTowers, ASecondFingerNeitherTakesNorDropsARing) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(2, false));
    ASSERT_NE(game, nullptr);
    move(1, 3);  // ring 1 on the right tower
    driver().touchDown(driver().percentToPoint(25, 12), 0);  // ring 2 under the first finger
    driver().touchMove(driver().percentToPoint(55, 30), 0);
    driver().touchDown(driver().percentToPoint(85, 12), 1);  // a second finger on ring 1
    driver().touchMove(driver().percentToPoint(40, 60), 1);
    // Lifting the second finger must not end the drag of the first one.
    driver().touchUp(driver().percentToPoint(40, 60), 1);
    EXPECT_EQ(game->getDraggedRing(), game->getRing(2));
    EXPECT_EQ(stack(game, 3), std::vector<int>{1});
    // Ring 1 was touched and dragged by the second finger only, so it still stands in the bottom
    // slot at 85 % of 800.
    expectAt(game->getRing(1), 680, 50.88f);
    // Only now does the ring drop, with the finger at the middle tower and well above the base.
    driver().touchUp(driver().percentToPoint(55, 30), 0);
    EXPECT_EQ(stack(game, 2), std::vector<int>{2});
}

TEST_F(RingTowers, TheHintGoesOnATapAndTowersWorkWhileItShows) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(1, false));
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getHint(), nullptr);
    move(1, 3);
    EXPECT_EQ(stack(game, 3), std::vector<int>{1});
    // A drag beside the hint leaves it up; only the tap on it, further down, takes it away.
    EXPECT_NE(game->getHint(), nullptr);
    effects();
    driver().tapAt(driver().worldCenterOf(game->getHint()));
    EXPECT_EQ(game->getHint(), nullptr);
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
}

TEST_F(RingTowers, AllRingsOnTheMiddleTowerDoNotWinTheRightTowerDoes) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(1, false));
    ASSERT_NE(game, nullptr);
    solve(2, 1, 2, 3);
    EXPECT_EQ(stack(game, 2), (std::vector<int>{2, 1}));
    EXPECT_FALSE(game->isWon());
    // Waits longer than a won level needs to move on, so a win wrongly counted here would be seen.
    driver().advance(3.5);
    EXPECT_EQ(layer<GameSence6>(), game) << "no level change";

    // From the middle to the right tower by way of the left one, which is empty now.
    solve(2, 2, 3, 1);
    EXPECT_TRUE(game->isWon());
    auto sounds = effects();
    ASSERT_FALSE(sounds.empty());
    // Finding the text at position 0 means the name starts with it; the rest of the name is left
    // open.
    EXPECT_EQ(sounds.back().rfind("answer_right", 0), 0u) << sounds.back();
    // Won: the rings no longer move.
    move(3, 1);
    EXPECT_EQ(stack(game, 3), (std::vector<int>{2, 1}));

    // The layer is tested first because there may be none of this type on top during the change;
    // the second part tells the next level from the old one.
    driver().runUntil([&] { return layer<GameSence6>() && layer<GameSence6>() != game; }, 4.0);
    GameSence6* next = layer<GameSence6>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLevel(), 2);
    EXPECT_EQ(stack(next, 1), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(GameSence6::isChangeMusic) << "the music runs on across levels";
    // The new level has stored itself, so a restart would open level 2.
    EXPECT_EQ(driver().store()["game6_need_visit_gateid"], "2");
}

TEST_F(RingTowers, SolvingTheLastLevelShowsTheResultOnceAndRetryStartsAgain) {
    GameSence6* game = open<GameSence6>(GameSence6::createScene(6, false));
    ASSERT_NE(game, nullptr);
    solve(7, 1, 3, 2);  // 127 moves, every one by the rules
    ASSERT_TRUE(game->isWon());
    EXPECT_EQ(stack(game, 3), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    driver().advance(2.1);
    ASSERT_TRUE(game->isResultShown());
    EXPECT_TRUE(contains(effects(), "result_success.mp3"));
    // The check above emptied the sound list, so a second showing in these three seconds would
    // turn up again.
    driver().advance(3.0);
    EXPECT_FALSE(contains(effects(), "result_success.mp3")) << "shown once";
    // After the last level no further one opens by itself; the scene stays until the child
    // chooses.
    EXPECT_EQ(layer<GameSence6>(), game);

    driver().tapAt(driver().worldCenterOf(game->getRetryButton()));
    driver().runUntil([&] { return layer<GameSence6>() && layer<GameSence6>() != game; }, 3.0);
    ASSERT_NE(layer<GameSence6>(), nullptr);
    // Retry goes back to the first level, not to the one just solved.
    EXPECT_EQ(layer<GameSence6>()->getLevel(), 1);
    EXPECT_TRUE(GameSence6::isChangeMusic);
}
