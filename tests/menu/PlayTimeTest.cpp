// The play-time limit: a worker sleeping on the engine clock ends the app once the
// chosen minutes have passed since the game list was first opened in the run.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "common/GameUtil.h"
#include "engine/Engine.h"

class PlayTime : public AppFixture {
protected:
    // Opens the game list from the menu; returns the time of the tap.
    double enterList() {
        double t = driver().now();
        driver().tap(50, 42);
        EXPECT_TRUE(runUntilScreen("GateSence", 3.0));
        return t;
    }
    // Runs until the app ends (at most `limit` seconds) and returns when it did.
    double runToEnd(double limit) {
        driver().runUntil([] { return false; }, limit);
        return driver().now();
    }
};

TEST_F(PlayTime, DefaultEndsTheApp90MinutesAnd4SecondsAfterTheListOpensEvenWithMusicOff) {
    startToMenu();
    driver().tap(7, 90);  // music off
    ASSERT_FALSE(GameUtil::isSoundOpen);
    const double t0 = enterList();
    EXPECT_EQ(GameUtil::fcmMinute, 90);
    driver().advance(90 * 60 - 0.5 - (driver().now() - t0));
    EXPECT_FALSE(driver().appEnded());
    driver().takeLog();
    driver().advance(1.0);
    auto music = eventsWith(driver().takeLog(), "music", "parentgate_fcm_timeup.mp3");
    ASSERT_EQ(music.size(), 1u) << "the time-up message plays whatever the switch";
    EXPECT_NEAR(music[0].time - t0, 90 * 60, 0.3);
    EXPECT_TRUE(eng::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    driver().advance(3.0);
    EXPECT_FALSE(driver().appEnded());
    double ended = runToEnd(5.0);
    EXPECT_TRUE(driver().appEnded());
    EXPECT_NEAR(ended - t0, 90 * 60 + 4, 0.3);
}

TEST_F(PlayTime, GoingBackAndInAgainDoesNotResetTheLimit) {
    startToMenu();
    const double t0 = enterList();
    driver().advance(30 * 60);
    driver().back();
    ASSERT_TRUE(runUntilScreen("MenuSence", 3.0));
    setInt("user_selectedd_percent", 170);  // a new setting waits for the next run
    driver().advance(60);
    enterList();
    double ended = runToEnd(90 * 60);
    EXPECT_TRUE(driver().appEnded());
    EXPECT_NEAR(ended - t0, 90 * 60 + 4, 0.3);
}

TEST_F(PlayTime, SliderAtZeroGivesTenMinutes) {
    startToMenu();
    setInt("user_selectedd_percent", 0);
    const double t0 = enterList();
    EXPECT_EQ(GameUtil::fcmMinute, 10);
    double ended = runToEnd(20 * 60);
    EXPECT_TRUE(driver().appEnded());
    EXPECT_NEAR(ended - t0, 10 * 60 + 4, 0.3);
}

TEST_F(PlayTime, ARestartedAppStartsAFreshCount) {
    startToMenu();
    enterList();
    driver().advance(60);
    restartApp();
    EXPECT_FALSE(GameUtil::isFcmThreadStart);
    setInt("user_selectedd_percent", 0);
    const double t1 = enterList();
    double ended = runToEnd(20 * 60);
    EXPECT_TRUE(driver().appEnded());
    EXPECT_NEAR(ended - t1, 10 * 60 + 4, 0.3) << "the first run's worker must not end the second run";
}
