// The six icons of the 580 selection scene, reached from the game list, open their
// games by id, and every game's way back leads to the selection scene again.
#include <gtest/gtest.h>

#include "Game580Support.h"
#include "catalogue/GateSence.h"
#include "games/game580/GameSence580_3_gate.h"

class SelectionWiring : public Game580Test {
protected:
    // The game list's entry 12 is the 580 selection scene.
    void openSelectionFromTheList() {
        ASSERT_TRUE(show(GateSence::createScene(12)));
        GateSence* list = layer<GateSence>();
        ASSERT_NE(list, nullptr);
        driver().tapAt(driver().worldCenterOf(list->getListView()->getItem(11)));
        ASSERT_TRUE(runUntilScreen("Game580GateSence"));
    }
};

TEST_F(SelectionWiring, EachIconOpensItsGameAndEachGameComesBack) {
    struct Icon { float x, y; const char* screen; };
    const Icon icons[] = {
        {20, 60, "GameSence580"},       {50, 60, "GameSence580_2"},   {80, 60, "GameSence580_3_gate"},
        {20, 23, "GameSence580_4_1"},   {50, 23, "GameSence580_5"},   {80, 23, "GameSence580_6"},
    };
    openSelectionFromTheList();
    bool useKey = false;
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.screen);
        driver().tap(icon.x, icon.y);
        ASSERT_TRUE(runUntilScreen(icon.screen));
        // The back button and the Back key in turn.
        if (useKey)
            driver().back();
        else
            driver().tap(93, 90);
        useKey = !useKey;
        ASSERT_TRUE(runUntilScreen("Game580GateSence"));
    }
}

TEST_F(SelectionWiring, TheSumListOpensAtTheSumSeenLastAlsoAfterARestart) {
    openSelectionFromTheList();
    driver().tap(80, 60);
    ASSERT_TRUE(runUntilScreen("GameSence580_3_gate"));
    GameSence580_3_gate* list = layer<GameSence580_3_gate>();
    ASSERT_NE(list, nullptr);
    // The fourth sum, 1 + 3, sits right of the first, which is at the left edge.
    driver().tapAt(driver().worldCenterOf(list->getListView()->getItem(3)));
    ASSERT_TRUE(runUntilScreen("GameSence580_3"));
    driver().tap(93, 10);  // next: sum 5, 2 + 3
    ASSERT_TRUE(runUntilScreen("GameSence580_3"));
    EXPECT_EQ(driver().store()["game580_3_itemNo"], "5");

    restartApp();
    openSelectionFromTheList();
    driver().tap(80, 60);
    ASSERT_TRUE(runUntilScreen("GameSence580_3_gate"));
    list = layer<GameSence580_3_gate>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameSence580_3_gate::itemNo, 5);
    EXPECT_NEAR(driver().worldCenterOf(list->getListView()->getItem(4)).x, 400, 1) << "centred on 2 + 3";
}
