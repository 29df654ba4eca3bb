// The frame every levelled game shares, run against each game of the table: level
// advance and the result dialog, retry, the level-select dialog, Back, the stored level.
// The rows come from the games' folders (src/games/<game>/tests/FrameRow.cpp); the
// catalogue is read to make sure no frame game is left out of the table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrameTestSupport.h"
#include "catalogue/Catalogue.h"
#include "catalogue/GateSence.h"
#include "common/GameUtil.h"

class Frame : public FrameFixture, public ::testing::WithParamInterface<GameCase> {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        REQUIRE_ART();
    }
    std::string levelKey() const { return "game" + std::to_string(GetParam().gameNo) + "_need_visit_gateid"; }
    std::string storedLevel() { return driver().store()[levelKey()]; }
    MiniGameFrame* open(int level, bool music) {
        EXPECT_TRUE(show(GetParam().createScene(level, music)));
        return frame();
    }
    void tapButton(eng::Node* widget) { tapNode(widget); }
    // The music started by a level change inside the game: none, the music runs on,
    // but in a game whose every build starts it (restartsMusic) that start, once.
    void expectMusicOfALevelChange(const std::vector<eng::LoggedEvent>& log, const char* change) {
        SCOPED_TRACE(change);
        const GameCase& game = GetParam();
        const size_t starts = game.restartsMusic ? 1u : 0u;
        EXPECT_EQ(logged(log, "music", "play").size(), starts) << "the music runs on between levels";
        EXPECT_EQ(logged(log, "music", std::string("play ") + game.music).size(), starts);
    }
};

TEST_P(Frame, WinningMovesToTheNextLevelAndAfterTheLastShowsTheResultOnce) {
    const GameCase& game = GetParam();
    MiniGameFrame* f = open(game.levels - 1, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(storedLevel(), std::to_string(game.levels - 1));
    driver().takeLog();

    winLevel();
    driver().runUntil([&] { return frame() && frame()->getLevel() == game.levels; }, game.winToNext + 4.0);
    settle();
    f = frame();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getLevel(), game.levels);
    EXPECT_EQ(storedLevel(), std::to_string(game.levels)) << "every build stores its level";
    expectMusicOfALevelChange(driver().takeLog(), "the won level's next");
    ASSERT_NE(f->getLevelLabel(), nullptr);
    EXPECT_EQ(f->getLevelLabel()->getString(), std::to_string(game.levels) + " / " + std::to_string(game.levels));

    winLevel();
    driver().runUntil([&] { return frame() && frame()->isResultShown(); }, game.winToNext + 4.0);
    f = frame();
    ASSERT_TRUE(f && f->isResultShown());
    ASSERT_NE(f->getMainButton(), nullptr);
    ASSERT_NE(f->getRetryButton(), nullptr);
    driver().advance(3.0);
    const auto log = driver().takeLog();
    EXPECT_EQ(logged(log, "effect", "result_success.mp3").size(), 1u);
    EXPECT_EQ(f, frame()) << "the last level stays on screen under its result";
    EXPECT_EQ(storedLevel(), std::to_string(game.levels)) << "the next visit opens the last level again";

    // Play taps no longer reach the game: playing the level again changes nothing.
    eng::Sprite* mainButton = f->getMainButton();
    winLevel();
    driver().advance(game.winToNext + 2.0);
    EXPECT_EQ(f, frame());
    EXPECT_EQ(f->getMainButton(), mainButton) << "the dialog is built once";
    EXPECT_TRUE(logged(driver().takeLog(), "effect", "result_success.mp3").empty()) << "the result shows once";
}

TEST_P(Frame, RetryStartsAtLevelOneWithTheMusicAndMainGoesToTheList) {
    const GameCase& game = GetParam();
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "main");
        // Both choices start from the last level, because the result dialog comes after that one
        // alone. Opened without music, so the play after a retry comes from the retry itself.
        MiniGameFrame* f = open(game.levels, false);
        ASSERT_NE(f, nullptr);
        winLevel();
        driver().runUntil([&] { return frame() && frame()->isResultShown(); }, game.winToNext + 4.0);
        ASSERT_TRUE(frame()->isResultShown());
        driver().takeLog();
        tapNode(retry ? frame()->getRetryButton() : frame()->getMainButton());
        settle();
        const auto log = driver().takeLog();
        EXPECT_EQ(logged(log, "effect", "ef_btn.mp3").size(), 1u);
        if (retry) {
            ASSERT_NE(frame(), nullptr);
            EXPECT_EQ(frame()->getLevel(), 1);
            EXPECT_EQ(storedLevel(), "1");
            // Unlike a step between levels, a retry starts the game's music anew.
            EXPECT_EQ(logged(log, "music", std::string("play ") + game.music).size(), 1u);
        } else {
            EXPECT_EQ(driver().screenName(), "GateSence");
        }
    }
}

TEST_P(Frame, ChoosingALevelInTheDialogRestartsTheMusicOnlyInAGameThatAlwaysDoes) {
    const GameCase& game = GetParam();
    MiniGameFrame* f = open(1, true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(logged(driver().takeLog(), "music", std::string("play ") + game.music).size(), 1u);
    ASSERT_FALSE(f->isSelectGateDialogVisible());
    ASSERT_EQ(f->getLevelCount(), game.levels);
    for (int n = 1; n <= game.levels; ++n) ASSERT_NE(f->getLevelButton(n), nullptr) << n;
    EXPECT_EQ(f->getLevelButton(game.levels + 1), nullptr);

    tapButton(f->getSelectGateOpenButton());
    ASSERT_TRUE(f->isSelectGateDialogVisible());
    EXPECT_EQ(logged(driver().takeLog(), "effect", "ef_btn.mp3").size(), 1u);

    // Choosing the level being played restarts it, without the music (but in a game
    // whose every build starts it).
    const int target = game.levels;
    tapButton(f->getLevelButton(target));
    settle();
    ASSERT_NE(frame(), nullptr);
    EXPECT_NE(frame(), f);
    EXPECT_EQ(frame()->getLevel(), target);
    EXPECT_EQ(storedLevel(), std::to_string(target));
    const auto log = driver().takeLog();
    expectMusicOfALevelChange(log, "the level being played, chosen again");
    EXPECT_EQ(logged(log, "effect", "stop all").size(), 1u);

    f = frame();
    tapButton(f->getSelectGateOpenButton());
    tapButton(f->getLevelButton(1));
    settle();
    EXPECT_EQ(frame()->getLevel(), 1);
    expectMusicOfALevelChange(driver().takeLog(), "level 1, chosen");
}

TEST_P(Frame, TheOpenDialogBlocksTheBackButtonButNotTheBackKey) {
    const GameCase& game = GetParam();
    setInt("savedItemNo", game.gameNo);
    MiniGameFrame* f = open(2, false);
    ASSERT_NE(f, nullptr);
    tapButton(f->getSelectGateOpenButton());
    ASSERT_TRUE(f->isSelectGateDialogVisible());
    driver().takeLog();

    // The opening button again: nothing, not even a sound.
    tapButton(f->getSelectGateOpenButton());
    // The back button sits outside the dialog's panel but under the open dialog.
    tapNode(f->getBackButton());
    // Time enough for a screen change to show if the tap had got through to the back button.
    driver().advance(1.5);
    EXPECT_EQ(frame(), f);
    EXPECT_TRUE(logged(driver().takeLog(), "effect").empty());

    // The key does not pass through the dialog as a touch does, so it leaves even while the dialog
    // is open.
    driver().back();
    settle();
    EXPECT_EQ(driver().screenName(), "GateSence");
    EXPECT_EQ(GateSence::itemNo, game.gameNo);
    const auto log = driver().takeLog();
    EXPECT_EQ(logged(log, "effect", "ef_btn.mp3").size(), 1u);
    // Whether leaving stops running effects differs from game to game, so the table supplies the
    // expected count.
    EXPECT_EQ(logged(log, "effect", "stop all").size(), game.stopsEffects ? 1u : 0u);
    // Leaving must not alter the stored level, which is what the next visit opens.
    EXPECT_EQ(storedLevel(), "2");
}

TEST_P(Frame, TheCloseButtonHidesTheDialogAndTheBackButtonThenLeaves) {
    MiniGameFrame* f = open(1, false);
    ASSERT_NE(f, nullptr);
    tapButton(f->getSelectGateOpenButton());
    ASSERT_TRUE(f->isSelectGateDialogVisible());
    tapButton(f->getSelectGateCloseButton());
    EXPECT_FALSE(f->isSelectGateDialogVisible());
    driver().takeLog();
    tapNode(f->getBackButton());
    tapNode(f->getBackButton());  // a second tap during the fade starts nothing more
    settle();
    EXPECT_EQ(driver().screenName(), "GateSence");
    // Two taps, one sound: the second was ignored and not just without effect on the screen.
    EXPECT_EQ(logged(driver().takeLog(), "effect", "ef_btn.mp3").size(), 1u);
}

TEST_P(Frame, TheListReopensTheGameAtTheLevelLeft) {
    const GameCase& game = GetParam();
    setInt("savedItemNo", game.gameNo);
    // With 20 levels this is 11, with 3 it is 2. The game opens one level earlier, so the stored
    // value must come from winning and not from the level first opened.
    const int middle = game.levels / 2 + 1;
    MiniGameFrame* f = open(middle - 1, true);
    ASSERT_NE(f, nullptr);
    winLevel();
    driver().runUntil([&] { return frame() && frame()->getLevel() == middle; }, game.winToNext + 4.0);
    settle();
    ASSERT_NE(frame(), nullptr);
    tapNode(frame()->getBackButton());
    ASSERT_TRUE(runUntilScreen("GateSence"));
    EXPECT_EQ(storedLevel(), std::to_string(middle));

    // Choosing the game in the list opens the level left, with its music anew.
    auto* list = layer<GateSence>();
    ASSERT_NE(list, nullptr);
    driver().takeLog();
    // List items count from 0, games from 1.
    tapNode(list->getListView()->getItem(game.gameNo - 1));
    settle();
    ASSERT_NE(frame(), nullptr) << driver().screenName();
    EXPECT_EQ(frame()->getLevel(), middle);
    EXPECT_EQ(logged(driver().takeLog(), "music", std::string("play ") + game.music).size(), 1u);
}

// Each TEST_P above runs once for each game. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Games, Frame, ::testing::ValuesIn(gameCases()),
                         [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

// Every entry of the game list whose screen plays the frame's levels (a frame with more
// than one level, so with the level-select dialog) is in the table above, or its folder
// names the tests of its own that play its levels instead. A frame game added without
// either would leave the frame's rules untested for it.
TEST_F(FrameFixture, EveryFrameGameOfTheCatalogueHasARow) {
    const auto entries = Catalogue::entries();
    std::set<int> frameGames;
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].game);
        eng::Scene* scene = Catalogue::open(int(i));
        if (!scene) continue;
        ASSERT_TRUE(show(scene));
        MiniGameFrame* f = frame();
        if (!f || !f->getFrameConfig() || f->getLevelCount() < 2) continue;
        const int gameNo = f->getFrameConfig()->gameNo;
        frameGames.insert(gameNo);
        int rows = 0, without = 0;
        for (const GameCase& c : gameCases()) rows += c.gameNo == gameNo;
        for (const FrameGameWithoutRow& g : framesWithoutRow()) without += g.gameNo == gameNo;
        EXPECT_EQ(rows + without, 1) << eng::classNameOf(f) << " (level key game" << gameNo
                                     << ") plays the frame: give it one row in its folder's tests/FrameRow.cpp";
    }
    EXPECT_FALSE(frameGames.empty()) << "no entry of the catalogue opened a frame game";
    // A row of a game the list does not open runs the frame tests on a screen no child reaches.
    for (const GameCase& c : gameCases())
        EXPECT_TRUE(frameGames.count(c.gameNo)) << c.name << " is the row of no frame game of the catalogue";
    for (const FrameGameWithoutRow& g : framesWithoutRow())
        EXPECT_TRUE(frameGames.count(g.gameNo)) << "game" << g.gameNo << " is no frame game of the catalogue";
}
