// The parent gate: three number words, answered on a digit keypad.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "common/GameUtil.h"
#include "engine/Engine.h"

class ParentGate : public AppFixture {
protected:
    MenuSence* menu() { return layer<MenuSence>(); }
    // Call it again after each opening, since the digits are read from the gate as it stands. The
    // array reference makes the compiler insist on room for exactly three.
    void question(int (&q)[3]) {
        for (int i = 0; i < 3; ++i) q[i] = menu()->questionDigit(i);
    }
};

TEST_F(ParentGate, AdjacentDigitsOfAQuestionNeverRepeat) {
    startToMenu();
    bool outerEqual = false;
    // If the digits are drawn evenly, the third equals the first in about one opening in nine, so
    // 500 openings without a single such question are practically impossible.
    for (int opening = 0; opening < 500; ++opening) {
        // Each opening is made over the one before, with no close in between.
        menu()->showParentGateDialog(1);
        int q[3];
        question(q);
        for (int d : q) ASSERT_TRUE(d >= 0 && d <= 9) << d;
        ASSERT_NE(q[0], q[1]);
        ASSERT_NE(q[1], q[2]);
        outerEqual = outerEqual || q[0] == q[2];  // like 3, 8, 3: allowed
    }
    EXPECT_TRUE(outerEqual);
}

TEST_F(ParentGate, RightDigitsInTheWrongOrderAreWrongAndTheQuestionStays) {
    startToMenu();
    driver().tap(5, 30);  // settings button
    ASSERT_TRUE(menu()->isParentGateShown());
    EXPECT_EQ(menu()->getParentGatePurpose(), 1);
    int q[3];
    question(q);
    // Empties the log, so that the three button sounds counted below come from the keys alone and
    // not from the settings button.
    driver().takeLog();
    // A question 3, 8, 5 is answered 8, 3, 5. Swapping the outer digits would not do, as 3, 8, 3
    // reads the same both ways.
    tapGateAnswer(driver(), q[1], q[0], q[2]);  // q[0] != q[1], so this order is wrong
    EXPECT_EQ(menu()->answerDigit(0), q[1]);
    auto log = driver().takeLog();
    EXPECT_EQ(eventsWith(log, "effect", "ef_btn.mp3").size(), 3u) << "every key plays the button sound";
    // The search text ends in ".mp3", so ef_wrong2.mp3 is not counted here.
    EXPECT_EQ(eventsWith(log, "effect", "ef_wrong.mp3").size(), 1u);

    tapGateDigit(driver(), 0);  // a fourth digit while the mark blinks
    EXPECT_EQ(eventsWith(driver().takeLog(), "effect", "ef_wrong2.mp3").size(), 1u);

    driver().advance(1.3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu()->answerDigit(i), -1) << "answers cleared";
        EXPECT_EQ(menu()->questionDigit(i), q[i]) << "same question";
    }
    EXPECT_TRUE(menu()->isParentGateShown());
    EXPECT_EQ(driver().screenName(), "MenuSence");
}

TEST_F(ParentGate, RightAnswerOpensWhatThePurposeProtects) {
    struct Case {
        const char* name;
        // Written as the setting before the menu comes up. At 0 the settings button must still
        // open the gate; at 1 the start button must too.
        int parentAllow;
        bool tapStart;  // else the settings button
        const char* target;
        bool timerStarted;
    } cases[] = {
        {"settings button", 0, false, "FangChenMiSetSence", false},
        {"start with the gate required", 1, true, "GateSence", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp(false);
        setInt("appUseTime_new", 1);
        setInt("user_selectedd_parent_allow", c.parentAllow);
        ASSERT_TRUE(runUntilScreen("MenuSence"));
        driver().tap(c.tapStart ? 50.0f : 5.0f, c.tapStart ? 42.0f : 30.0f);
        ASSERT_TRUE(menu()->isParentGateShown());
        int q[3];
        question(q);
        driver().takeLog();
        tapGateAnswer(driver(), q[0], q[1], q[2]);
        EXPECT_EQ(eventsWith(driver().takeLog(), "effect", "ef_right.mp3").size(), 1u);
        // The next screen may come only after this second, and within 2.5 more.
        driver().advance(1.0);
        EXPECT_EQ(driver().screenName(), "MenuSence") << "not before the mark has blinked";
        EXPECT_TRUE(runUntilScreen(c.target, 2.5));
        EXPECT_EQ(GameUtil::isFcmThreadStart, c.timerStarted);
    }
}

TEST_F(ParentGate, ClosingWhileTheRightMarkBlinksStillNavigates) {
    startToMenu();
    driver().tap(5, 30);
    int q[3];
    question(q);
    tapGateAnswer(driver(), q[0], q[1], q[2]);
    // Well inside the blink: the test above still finds the menu a full second after the answer.
    driver().advance(0.3);
    driver().tap(80, 74);  // close
    EXPECT_FALSE(menu()->isParentGateShown());
    EXPECT_TRUE(runUntilScreen("FangChenMiSetSence", 3.0));
}

TEST_F(ParentGate, CloseButtonGivesTheMenuBack) {
    startToMenu();
    driver().tap(5, 30);
    ASSERT_TRUE(menu()->isParentGateShown());
    driver().tap(93, 90);  // exit, under the open gate: ignored
    EXPECT_FALSE(driver().appEnded());
    driver().tap(80, 74);
    EXPECT_FALSE(menu()->isParentGateShown());
    // The same point as the ignored tap, so it was the gate that held it back and not a missed
    // button.
    driver().tap(93, 90);
    EXPECT_TRUE(driver().appEnded());
}
