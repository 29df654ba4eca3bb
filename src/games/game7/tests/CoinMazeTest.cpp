// The coin maze: walls that hold, the held arrows, coins counted in one step, broken
// maps, and every shipped map played to its end along a path computed from the map.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "games/game7/GameSence7.h"
#include "games/game7/tests/CoinMazePlay.h"
#include "tests/games/GamesTestSupport.h"

namespace {
using coin_maze::kHeroRadius;
using coin_maze::kTopEdge;

// A map from rows of characters, top row first: '#' wall image 1 (gid 10), '%' wall
// image 2, 'H' the hero, a digit a coin of that number, 'a' to 'i' the hero standing
// on coin 1 to 9.
std::string tmxFrom(const std::vector<std::string>& rows) {
    // The first row sets the width for the whole map, so all rows must be as long as it; a shorter
    // one would be read past its end.
    const size_t w = rows[0].size(), h = rows.size();
    auto layer = [&](const char* name, auto gidOf) {
        std::ostringstream out;
        out << " <layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h
            << "\">\n  <data encoding=\"csv\">\n";
        for (size_t j = 0; j < h; ++j) {
            // A comma follows each number except the very last of the layer, so a line end inside
            // the layer still carries one.
            for (size_t i = 0; i < w; ++i) out << gidOf(rows[j][i]) << (i + 1 < w || j + 1 < h ? "," : "");
            out << "\n";
        }
        out << "  </data>\n </layer>\n";
        return out.str();
    };
    // The same rows are read three times, once for each layer name that loadTmxObjs asks for. A
    // 'c' gives 0 in roads, 1 in heros and 'c' - 'a' + 1 = 3 in eats; a '.' gives 0 in all three
    // and stays empty floor.
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\""
        << w << "\" height=\"" << h << "\" tilewidth=\"15\" tileheight=\"15\">\n"
        << " <tileset firstgid=\"1\" name=\"maze\" tilewidth=\"15\" tileheight=\"15\" tilecount=\"12\" columns=\"12\"/>\n"
        << layer("roads", [](char c) { return c == '#' ? 10 : c == '%' ? 11 : 0; })
        << layer("heros", [](char c) { return c == 'H' || (c >= 'a' && c <= 'i') ? 1 : 0; })
        << layer("eats", [](char c) { return c >= '1' && c <= '9' ? c - '0' : c >= 'a' && c <= 'i' ? c - 'a' + 1 : 0; })
        << "</map>\n";
    return xml.str();
}
}  // namespace

// Shared setup for the maze tests. useMap has to come before openLevel, because the scene reads
// its map while it is being created; openLevel then points both game and finger at the new scene,
// so the helpers below always act on the level opened last.
class CoinMaze : public GameTest {
protected:
    GameSence7* game = nullptr;
    coin_maze::Finger finger{driver()};

    // Builds the same name as loadTmxObjs, such as game7_gate1.tmx for level 1, so the scene finds
    // this text in place of the shipped map.
    void useMap(int level, const std::string& xml) { GameTest::useMap("game7_gate" + std::to_string(level) + ".tmx", xml); }
    void openLevel(int level) {
        game = finger.game = open<GameSence7>(GameSence7::createScene(level, false));
        // A failed ASSERT leaves only this helper and not the test that called it.
        ASSERT_NE(game, nullptr);
    }
    eng::Vec2 hero() const { return finger.hero(); }
    eng::Vec2 arrow(int direction) const { return finger.arrow(direction); }
    void press(int direction) { finger.press(direction); }
    void release() { finger.release(); }
    void collectAll(int level) { finger.collectAll(level); }
};

TEST_F(CoinMaze, AHeldArrowWalksIntoAWallWithoutPassingIt) {
    useMap(1, tmxFrom({"############",
                       "#..........#",
                       "#..........#",
                       "#H.........#",
                       "#..........#",
                       "#.........9#",
                       "############"}));
    openLevel(1);
    ASSERT_NE(game->getHero(), nullptr);
    EXPECT_NEAR(hero().x, 32, 0.01);
    EXPECT_NEAR(hero().y, 15 * 3 + 17, 0.01);
    struct Case {
        int direction;
        float limit;  // the wall face minus the hero's radius
    };
    // The order leads right, up, left and down, away from the coin in the lower right corner;
    // going down straight after right would collect it and end the level. The right wall's face is
    // at 11 * 15 = 165, the top wall's at 6 * 15 = 90, and the left and bottom walls end at 15.
    for (const Case& c : {Case{2, 165 - kHeroRadius}, Case{3, 90 - kHeroRadius}, Case{1, 15 + kHeroRadius},
                          Case{4, 15 + kHeroRadius}}) {
        SCOPED_TRACE(c.direction);
        press(c.direction);
        // The longest way, from x 32 to about 153, takes some 2 seconds at 60 points a second, so
        // 4 seconds leave time to spend against the wall.
        driver().advance(4);
        const float along = c.direction <= 2 ? hero().x : hero().y;
        EXPECT_NEAR(along, c.limit, 0.5);
        EXPECT_EQ(game->getHero()->moveDirection, c.direction) << "still pushing";
        // One more second of pushing must not move the hero, neither into the wall nor back from
        // it.
        driver().advance(1);
        EXPECT_NEAR(c.direction <= 2 ? hero().x : hero().y, along, 0.01);
    }
    release();
    EXPECT_EQ(game->getEatTotal(), 1);
}

TEST_F(CoinMaze, ThePlayAreaEndsNinetyPointsBelowTheTop) {
    useMap(1, tmxFrom({"H....................9"}));  // no walls: only the edges hold
    openLevel(1);
    press(3);
    // From y 17 to 390 - 11.9 = 378.1 is about 361 points, or 6 seconds of walking.
    driver().advance(8);
    EXPECT_NEAR(hero().y, kTopEdge - kHeroRadius, 0.5);
    press(1);
    driver().advance(2);
    EXPECT_NEAR(hero().x, kHeroRadius, 0.5);
    release();
}

TEST_F(CoinMaze, WhereTheFingerLiftsDecidesWhetherTheHeroStops) {
    struct Case {
        const char* name;
        eng::Vec2 liftAt;  // window point; {0, 0}: on the same arrow
        int otherArrow;    // lift on this arrow instead (0: none)
        bool stops;
    };
    // Each case walks right and lifts the finger elsewhere. Only a lift on the steering arrow
    // clears moveDirection; after the other two the hero walks on with no finger down.
    for (const Case& c : {Case{"on the same arrow", {0, 0}, 0, true},
                          Case{"slid off the arrows", {400, 300}, 0, false},
                          Case{"on another arrow", {0, 0}, 3, false}}) {
        SCOPED_TRACE(c.name);
        useMap(1, tmxFrom({"########################",
                           "#H.....................#",
                           "#.....................9#",
                           "########################"}));
        openLevel(1);
        driver().touchDown(arrow(2));
        driver().advance(0.5);
        // Another arrow has precedence, then a window point; {0, 0} falls through to the arrow
        // that was pressed.
        const eng::Vec2 lift = c.otherArrow ? arrow(c.otherArrow) : c.liftAt.x > 0 ? c.liftAt : arrow(2);
        driver().touchMove(lift);
        driver().touchUp(lift);
        EXPECT_EQ(game->getHero()->moveDirection, c.stops ? 0 : 2);
        // update4Physics steps before it steers, so the hero still moves for one step after the
        // lift. x is read only when that is over.
        driver().frame();
        const float x = hero().x;
        // Half a second of walking is about 30 points, so the 20 asked for below leave some slack,
        // and the wall at 345 is far off.
        driver().advance(0.5);
        if (c.stops)
            EXPECT_NEAR(hero().x, x, 0.01);
        else
            EXPECT_GT(hero().x, x + 20);
        EXPECT_EQ(game->getHero()->faceDirection, 2);
    }
}

TEST_F(CoinMaze, TwoCoinsTouchedInOneStepBothCount) {
    struct Case {
        std::vector<std::string> rows;
        bool ends;
    };
    // The hero stands on two coins at once; a third far away keeps the level going.
    for (const Case& c : {Case{{"#########", "#a2....3#", "#.......#", "#########"}, false},
                          Case{{"#########", "#a2.....#", "#.......#", "#########"}, true}}) {
        SCOPED_TRACE(c.ends);
        // The hero's centre is at (32, 47), coin 1 at (27.6, 42.6) and coin 2 at (42.6, 42.6).
        // These are 6.2 and 11.5 points away, well within the two radii of 11.9 + 11.3, so both
        // touch from the start. Coin 3 at x 117.6 is out of reach.
        useMap(1, tmxFrom(c.rows));
        // Empties the log, so the sounds read further down belong to this level alone.
        driver().takeLog();
        ASSERT_TRUE(show(GameSence7::createScene(1, false)));
        game = layer<GameSence7>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->getEatTotal(), c.ends ? 2 : 3);
        // Stops as soon as the first coin counts; the second must have been counted by then, which
        // fails if only one coin is taken per step.
        driver().runUntil([&] { return game->getEatCount() > 0; }, 1);
        EXPECT_EQ(game->getEatCount(), 2);
        std::vector<double> when;
        for (const eng::LoggedEvent& e : driver().takeLog())
            if (e.what == "play n1.mp3" || e.what == "play n2.mp3") when.push_back(e.time);
        ASSERT_EQ(when.size(), 2u);
        EXPECT_EQ(when[0], when[1]) << "both in the same step";
        // State 2 is the hero after win(), 0 the hero still in play.
        EXPECT_EQ(game->getHero()->state, c.ends ? 2 : 0);
        if (c.ends) {
            // The next level opens by itself after the 1 second wait and the 2 second cheer, so 4
            // seconds are enough.
            driver().runUntil([&] { return layer<GameSence7>() && layer<GameSence7>() != game; }, 4);
            ASSERT_NE(layer<GameSence7>(), nullptr);
            EXPECT_EQ(GameSence7::id, 2);
            driver().advance(1.1);
        }
    }
}

TEST_F(CoinMaze, AnUnreadableMapGivesAnEmptyMazeThatCanBeLeft) {
    for (const char* broken : {"<map width=\"3\" height=\"2\"><layer name=\"roads\"", "not a map at all", ""}) {
        SCOPED_TRACE(broken);
        useMap(1, broken);
        openLevel(1);
        EXPECT_EQ(game->getHero(), nullptr);
        EXPECT_TRUE(game->getEats().empty());
        // The arrows are there even without a hero, so this press and its release go through the
        // null checks in onTouchBegan and onTouchEnded.
        press(2);
        driver().advance(0.5);
        release();
        driver().tap(93, 90);
        EXPECT_TRUE(runUntilScreen("GateSence", 3));
    }
}

TEST_F(CoinMaze, EveryShippedMapIsPlayedToItsEnd) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        openLevel(level);
        ASSERT_NE(game->getHero(), nullptr);
        ASSERT_GT(game->getEatTotal(), 0) << "every shipped map holds coins";
        // Opening a level is enough to store it as the one to return to; no coin has been
        // collected yet.
        EXPECT_EQ(driver().store()["game7_need_visit_gateid"], std::to_string(level));
        collectAll(level);
        EXPECT_EQ(game->getEatCount(), game->getEatTotal());
        EXPECT_EQ(game->getHero()->state, 2);
        // The first two levels lead on to the next scene, while the third has none after it and
        // shows the result instead. That comes after the same 1 + 2 seconds, hence the 3.1 below.
        if (level < 3) {
            driver().runUntil([&] { return layer<GameSence7>() && layer<GameSence7>() != game; }, 4);
            ASSERT_NE(layer<GameSence7>(), nullptr);
            EXPECT_EQ(GameSence7::id, level + 1);
            driver().advance(1.1);
        } else {
            driver().advance(3.1);
            EXPECT_TRUE(game->isResultShown());
            EXPECT_TRUE(contains(effects(), "result_success.mp3"));
        }
    }
}
