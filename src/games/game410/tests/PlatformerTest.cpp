// The fruit platformer: jumping and landing, the held run buttons, fruit cards and the
// slots of the bottom bar, the camera, broken and bottomless maps, the result, and every
// shipped level played to its end along a route planned from its tiles.
#include <gtest/gtest.h>

#include "PlatformerSupport.h"
#include "catalogue/GateSence.h"
#include "common/Language.h"
#include "games/game410/Game410GateSence.h"

namespace {
// A wall three blocks high to the right of the start, and ground below.
const std::vector<std::string> kWallMap = {
    "..........", "..........", ".....a....", ".....a....", "..@..a....", "aaaaaaaaaa",
};
// Four fruits in a row on the ground: more fruits than slots.
const std::vector<std::string> kFourFruitsMap = {
    "x..............x",
    "x..............x",
    "x.@.A.B.C.D....x",
    "aaaaaaaaaaaaaaaa",
};
// A gap in the ground to the left of the start: walking into it leaves the world.
const std::vector<std::string> kGapMap = {
    "..........A",
    "..........a",
    "....@.....a",
    "a...aaaaaaa",
};
// A step one block high with a wall behind it: jumping onto the step while pressing
// against it, the hero rounds its corner without ever letting go of it.
const std::vector<std::string> kStepMap = {
    ".....a....", ".....a....", ".....a....", ".....a....", "..@.aa....", "aaaaaaaaaa",
};
// Two fruits in one column: the boy meets both at once.
const std::vector<std::string> kStackedFruitsMap = {
    "x.......x",
    "x...B...x",
    "x.@.A...x",
    "aaaaaaaaa",
};
}  // namespace

class Platformer : public PlatformerTest {
protected:
    // Runs right until the next fruit's card opens.
    void collectNext() {
        hold(2);
        driver().runUntil([&] { return game->isCardOpen(); }, 3);
        release();
    }
};

TEST_F(Platformer, OneJumpUntilLandingOnTopAndASideTouchDoesNotGiveItBack) {
    useMap(1, platformTmx(kWallMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    ASSERT_TRUE(game->isJumpReady());
    hold(2);  // run into the wall and jump along its face
    driver().advance(1.2);
    const float atWall = heroPoint().x;
    jump();
    EXPECT_FALSE(game->isJumpReady());
    EXPECT_TRUE(contains(effects(), "game410_ef_jump.mp3"));
    driver().advance(0.3);
    EXPECT_NEAR(heroPoint().x, atWall, 2) << "pressed against the wall's side";
    EXPECT_FALSE(game->isJumpReady()) << "the wall's side is no landing";
    const float vy = game->getHero()->GetLinearVelocity().y;
    jump();
    EXPECT_FALSE(contains(effects(), "game410_ef_jump.mp3")) << "no second jump in the air";
    EXPECT_LT(game->getHero()->GetLinearVelocity().y, vy + 0.01f);
    release();
    driver().runUntil([&] { return game->isJumpReady(); }, 3);
    EXPECT_TRUE(game->isJumpReady()) << "landing on the ground gives the jump back";
    EXPECT_NEAR(heroBottom(), 40, 3);
}

TEST_F(Platformer, RunningOverTheGroundsBlocksGivesNoJumpBackWhileRising) {
    useMap(1, platformTmx({"................", "................", "..@.............", "aaaaaaaaaaaaaaaa"}));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    hold(2);
    driver().advance(0.6);  // at a run
    jump();
    ASSERT_FALSE(game->isJumpReady());
    // Every frame of the climb, a take-off over the seams of the ground included.
    while (game->getHero()->GetLinearVelocity().y > 0.05f) {
        driver().frame();
        ASSERT_FALSE(game->isJumpReady()) << "rising, " << heroBottom() << " points up";
    }
    release();
}

TEST_F(Platformer, LandingOnAStepFirstTouchedOnItsSideGivesTheJumpBack) {
    useMap(1, platformTmx(kStepMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    hold(2);
    driver().advance(0.8);  // pressed against the step
    jump();
    ASSERT_FALSE(game->isJumpReady());
    driver().runUntil([&] { return game->getHero()->GetLinearVelocity().y < -0.5f; }, 3);
    driver().runUntil([&] { return std::fabs(game->getHero()->GetLinearVelocity().y) < 0.01f; }, 3);
    driver().advance(0.2);
    EXPECT_NEAR(heroBottom(), 80, 3) << "standing on the step";
    EXPECT_TRUE(game->isJumpReady());
    release();
}

TEST_F(Platformer, AFruitMetWhileACardIsOpenWaitsForItToClose) {
    useMap(1, platformTmx(kStackedFruitsMap));
    ASSERT_NE(openLevel(1), nullptr);
    hold(2);
    driver().runUntil([&] { return game->isCardOpen(); }, 3);
    release();
    ASSERT_TRUE(game->isCardOpen());
    const int first = game->getCardFruit()->getTag();
    driver().advance(0.5);
    EXPECT_EQ(game->getCollected(), 1);
    EXPECT_EQ(game->getCardFruit()->getTag(), first) << "one card at a time";
    closeCard();
    driver().runUntil([&] { return game->isCardOpen(); }, 1);
    ASSERT_TRUE(game->isCardOpen()) << "the other fruit's card follows";
    EXPECT_NE(game->getCardFruit()->getTag(), first);
    closeCard();
    driver().advance(1.1);
    EXPECT_TRUE(game->isWon());
}

TEST_F(Platformer, TheRunGoesOnWhenTheFingerSlidesOffTheButton) {
    useMap(1, platformTmx(kFourFruitsMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    const eng::Vec2 left = button(1);
    driver().touchDown(left, 1);
    driver().touchMove(left + eng::Vec2(0, 120), 1);
    driver().touchUp(left + eng::Vec2(0, 120), 1);
    EXPECT_EQ(game->getMoveState(), 1);
    driver().advance(0.3);
    EXPECT_LT(game->getHero()->GetLinearVelocity().x, -1);

    // Lifted on the button, it stops.
    hold(2);
    EXPECT_EQ(game->getMoveState(), 2);
    release();
    EXPECT_EQ(game->getMoveState(), 0);
    driver().advance(0.1);
    EXPECT_FLOAT_EQ(game->getHero()->GetLinearVelocity().x, 0);
}

// In English the card opens with the English name and the fruit speaks it; the Chinese
// word still speaks Chinese.
TEST_F(Platformer, InEnglishTheCardSpeaksTheEnglishNameByItself) {
    Language::choose("en");
    useMap(1, platformTmx(kFourFruitsMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    collectNext();
    ASSERT_TRUE(game->isCardOpen());
    const auto opened = effects();
    EXPECT_TRUE(contains(opened, "game410_obj1_1_en.mp3"));
    EXPECT_FALSE(contains(opened, "game410_obj1_1_cn.mp3"));
    tapNode(game->getCardFruit());
    EXPECT_EQ(effects(), (std::vector<std::string>{"game410_obj1_1_en.mp3"}));
    tapNode(game->getCardChinese());
    EXPECT_EQ(effects(), (std::vector<std::string>{"game410_obj1_1_cn.mp3"}));
}

// Two fingers, as a step file plays them: one holds run, the other taps jump; the run goes
// on through the jump and stops when its own finger lifts.
TEST_F(Platformer, RunHeldWithOneFingerWhileAnotherTapsJump) {
    useMap(1, platformTmx({
                  "x..........................x",
                  "x..........................x",
                  "x.@........................x",
                  "aaaaaaaaaaaaaaaaaaaaaaaaaaaa",
              }));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    const float startX = heroPoint().x, ground = heroBottom();
    std::string out;
    ASSERT_TRUE(driver().playSteps({"touch down 1 20% 8%", "wait 0.5", "touch down 2 92% 8%", "touch up 2 92% 8%"}, out))
        << driver().lastError();
    EXPECT_TRUE(contains(effects(), "game410_ef_jump.mp3")) << "the second finger's jump";
    EXPECT_FALSE(game->isJumpReady());
    const float atJump = heroPoint().x;
    EXPECT_GT(atJump, startX + 20) << "running before the jump";
    driver().advance(0.3);
    EXPECT_GT(heroBottom(), ground + 20) << "in the air";
    EXPECT_GT(heroPoint().x, atJump + 10) << "still running in the air";
    EXPECT_EQ(game->getMoveState(), 2);
    ASSERT_TRUE(driver().playSteps({"touch up 1 20% 8%"}, out)) << driver().lastError();
    EXPECT_EQ(game->getMoveState(), 0);

    // A finger that is not down cannot move or lift, and one that is cannot touch again.
    EXPECT_FALSE(driver().playSteps({"touch up 1 20% 8%"}, out));
    EXPECT_EQ(driver().lastError(), "line 1: finger 1 is not down");
    EXPECT_FALSE(driver().playSteps({"touch down 3 50% 50%", "touch down 3 50% 50%"}, out));
    EXPECT_EQ(driver().lastError(), "line 2: finger 3 is already down");
    EXPECT_FALSE(driver().playSteps({"touch press 3 50% 50%"}, out));
    EXPECT_FALSE(driver().playSteps({"touch move x 50% 50%"}, out));
    EXPECT_TRUE(driver().playSteps({"touch up 3 50% 50%"}, out));
}

TEST_F(Platformer, CardsSlotsReopeningAndAFourthFruitWithEverySlotFull) {
    useMap(1, platformTmx(kFourFruitsMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    collectNext();
    ASSERT_TRUE(game->isCardOpen());
    EXPECT_EQ(game->getMoveState(), 0) << "a card stops the run";
    EXPECT_EQ(game->getCardFruit()->getTag(), 1);
    const auto opened = effects();
    EXPECT_TRUE(contains(opened, "game410_ef_eat.mp3"));
    EXPECT_TRUE(contains(opened, "game410_obj1_1_cn.mp3"));
    tapNode(game->getCardEnglish());
    EXPECT_EQ(effects(), (std::vector<std::string>{"game410_obj1_1_en.mp3"}));
    tapNode(game->getCardChinese());
    EXPECT_EQ(effects(), (std::vector<std::string>{"game410_obj1_1_cn.mp3"}));
    tapNode(game->getRightButton());
    EXPECT_EQ(game->getMoveState(), 0) << "play input waits while the card is open";
    closeCard();
    ASSERT_NE(game->getSlot(1).fruit, nullptr);
    EXPECT_EQ(game->getSlot(1).fruit->getTag(), 1);
    EXPECT_EQ(screenOf(game->getSlot(1).fruit), game->getSlot(1).screenPos);

    collectNext();
    closeCard();
    ASSERT_NE(game->getSlot(2).fruit, nullptr);
    EXPECT_EQ(game->getSlot(2).fruit->getTag(), 2);

    // An empty slot only buzzes; a full one opens its fruit's card again.
    effects();
    tapNode(game->getSlot(3).frame);
    EXPECT_EQ(effects(), (std::vector<std::string>{"game410_wrong.mp3"}));
    tapNode(game->getSlot(1).frame);
    ASSERT_TRUE(game->isCardOpen());
    EXPECT_EQ(game->getSlot(1).fruit, nullptr);
    EXPECT_EQ(game->getCardFruit()->getTag(), 1);
    EXPECT_EQ(game->getCollected(), 2) << "reopening collects nothing";
    closeCard();
    ASSERT_NE(game->getSlot(1).fruit, nullptr) << "back into the first empty slot";
    EXPECT_EQ(game->getSlot(1).fruit->getTag(), 1);
    EXPECT_EQ(game->getSlot(3).fruit, nullptr);

    collectNext();
    closeCard();
    ASSERT_NE(game->getSlot(3).fruit, nullptr);
    EXPECT_EQ(game->getSlot(3).fruit->getTag(), 3);

    // The fourth: every slot is full, so the fruit there longest (2, since 1 came back
    // later) makes room, and the level still ends.
    collectNext();
    EXPECT_EQ(game->getCardFruit()->getTag(), 4);
    closeCard();
    EXPECT_FALSE(game->isCardOpen());
    ASSERT_NE(game->getSlot(2).fruit, nullptr);
    EXPECT_EQ(game->getSlot(2).fruit->getTag(), 4);
    EXPECT_EQ(game->getSlot(1).fruit->getTag(), 1);
    EXPECT_EQ(game->getSlot(3).fruit->getTag(), 3);
    driver().advance(1.1);
    EXPECT_TRUE(game->isWon());
}

TEST_F(Platformer, AHeroWhoFallsOutOfTheWorldStartsAgainAtHisStart) {
    useMap(1, platformTmx(kGapMap));
    ASSERT_NE(openLevel(1), nullptr);
    waitSettled();
    const b2Vec2 start = game->getHero()->GetPosition();
    hold(1);
    driver().runUntil([&] { return heroPoint().y < -40; }, 5);
    release();
    driver().runUntil([&] { return heroPoint().y > 0; }, 5);
    EXPECT_NEAR(game->getHero()->GetPosition().x, start.x, 0.01);
    waitSettled();
    EXPECT_TRUE(game->isJumpReady());
    EXPECT_NEAR(heroBottom(), 40, 3);
    EXPECT_FALSE(game->isOver());
}

TEST_F(Platformer, AnUnreadableMapGivesAnEmptyLevelWhoseBackButtonWorks) {
    useMap(5, "<map><layer name=\"blocks\" width=\"3\"");
    ASSERT_NE(openLevel(5), nullptr);
    EXPECT_EQ(game->getHero(), nullptr);
    EXPECT_TRUE(game->getFruits().empty());
    tapNode(game->getJumpButton());
    driver().advance(2);
    EXPECT_FALSE(game->isOver());
    tapNode(game->getBackButton());
    ASSERT_TRUE(runUntilScreen("Game410GateSence", 3));
    EXPECT_NEAR(driver().worldCenterOf(layer<Game410GateSence>()->getListView()->getItem(4)).x, 400, 1);
}

TEST_F(Platformer, TheLevelListOpensTheStoredLevelAndKeepsOutOfRangeValuesOut) {
    const struct { int stored, centred; } cases[] = {{4, 4}, {9, 9}, {0, 1}, {10, 1}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setInt("itemId_game410", c.stored);
        ASSERT_TRUE(show(GateSence::createEntryScene(14)));
        auto* list = layer<Game410GateSence>();
        ASSERT_NE(list, nullptr);
        const float x = driver().worldCenterOf(list->getListView()->getItem(c.centred - 1)).x;
        if (c.centred == 1)
            EXPECT_LT(x, 400);
        else if (c.centred == 9)
            EXPECT_GT(x, 400);
        else
            EXPECT_NEAR(x, 400, 1);
    }
    // Choosing a level starts it and stores it.
    driver().tapAt(driver().worldCenterOf(layer<Game410GateSence>()->getListView()->getItem(0)));
    ASSERT_TRUE(runUntilScreen("GameSence410", 3));
    EXPECT_EQ(GameSence410::id, 1);
    EXPECT_EQ(driver().store()["itemId_game410"], "1");
}

// Every shipped level, played as a child would: run and jump to each fruit, close each
// card, and the result shows with next below level 9 only.
TEST_F(Platformer, EveryShippedLevelIsWonAlongARoutePlannedFromItsMap) {
    for (int level = 1; level <= GameSence410::kLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NE(openLevel(level), nullptr);
        const Tiles tiles = tilesOf("game410_gate" + std::to_string(level) + ".tmx");
        ASSERT_GT(tiles.cols, 0);
        waitSettled();
        ASSERT_TRUE(collectAll(tiles)) << "stuck at column " << heroColumn() << ", row " << heroRow();
        closeCard();
        driver().runUntil([&] { return game->isOver(); }, 1.5);
        ASSERT_TRUE(game->isWon());
        EXPECT_EQ(game->getCollected(), int(game->getFruits().size()));
        EXPECT_TRUE(contains(effects(), "game410_game_success.mp3"));
        EXPECT_NE(game->getResultButton(0), nullptr);
        EXPECT_NE(game->getResultButton(1), nullptr);
        EXPECT_EQ(game->getResultButton(2) != nullptr, level < 9);
        // The screen-fixed pieces stay where they belong however far the camera went.
        EXPECT_EQ(screenOf(game->getBackButton()), driver().percentToPoint(93, 90));
        EXPECT_EQ(screenOf(game->getResultButton(1)), driver().percentToPoint(50, 36));
    }
}

TEST_F(Platformer, TheResultButtonsLeadOnOnceEach) {
    useMap(3, platformTmx({"x.....x", "x.@A..x", "aaaaaaa"}));
    ASSERT_NE(openLevel(3), nullptr);
    driver().runUntil([&] { return game->isCardOpen(); }, 3);
    closeCard();
    driver().runUntil([&] { return game->isOver(); }, 1.5);
    ASSERT_NE(game->getResultButton(2), nullptr);
    effects();
    tapNode(game->getResultButton(2));
    tapNode(game->getResultButton(1));
    driver().back();
    EXPECT_EQ(effects(), std::vector<std::string>{"ef_btn.mp3"});
    ASSERT_TRUE(runUntilScreen("GameSence410", 3));
    EXPECT_EQ(GameSence410::id, 4);
    EXPECT_EQ(driver().store()["itemId_game410"], "4");
}

TEST_F(Platformer, TheSamePlayGivesTheSameWorld) {
    uint64_t hashes[2] = {};
    for (uint64_t& hash : hashes) {
        restartApp();
        ASSERT_NE(openLevel(2), nullptr);
        hold(2);
        driver().advance(1.5);
        jump();
        driver().advance(0.8);
        release();
        hold(1);
        driver().advance(0.4);
        release();
        driver().advance(1);
        hash = worldHash(game->getWorld());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    // The stored outcome of this play. It changes when the world's rules, the level's map
    // or the hero's size change: check the new play by eye before storing a new value.
    EXPECT_EQ(hashes[0], 0x1cb4e6c6f7c2234dull) << std::hex << hashes[0];
}
