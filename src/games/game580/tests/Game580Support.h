// Shared helpers of the 580 family's tests, on those of the game tests: the effects
// switch put back after each test, taps on nodes where a child would, settling.
#pragma once
#include "common/GameUtil.h"
#include "engine/Engine.h"
#include "tests/games/GamesTestSupport.h"

class Game580Test : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameUtil::isEffectOpen = true;
    }
    void TearDown() override { GameUtil::isEffectOpen = true; }

    void tapNode(const eng::Node* node) { driver().tapAt(driver().worldCenterOf(node)); }
    static bool inTransition() { return eng::Director::getInstance()->isInTransition(); }
    // Runs frames until the scene change asked for by the last input has happened.
    void settle(double maxSeconds = 5.0) {
        driver().frame();
        driver().runUntil([] { return !inTransition(); }, maxSeconds);
    }
};
