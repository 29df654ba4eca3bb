// The first window's size on displays of several sizes, and the drawable's pixels per point.
#include <gtest/gtest.h>

#include "engine/platform/WindowFit.h"

using namespace eng;

TEST(WindowFit, TheFirstWindowIsTheLargest5By3WithinFourFifthsOfTheUsableAreaAndNeverBelow800By480) {
    struct Case {
        int usableW, usableH, w, h;
    };
    const Case cases[] = {
        {1920, 1040, 1385, 831},   // a 1080p desktop with its task bar: the height decides
        {3840, 2100, 2800, 1680},  // 4K, in the display's pixels
        {2560, 1600, 2045, 1227},  // 16:10: the width decides
        {1024, 700, 815, 489},     // just above the floor
        {800, 600, 800, 480},      // too small for four fifths: the floor
        {0, 0, 800, 480},          // no display known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableW) + "x" + std::to_string(c.usableH));
        const WindowSize s = firstWindowSize(c.usableW, c.usableH);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
        EXPECT_EQ(s.width * 3, s.height * 5);
        EXPECT_LE(s.width, std::max(800.0, c.usableW * 0.8));
        EXPECT_LE(s.height, std::max(480.0, c.usableH * 0.8));
    }
}

TEST(WindowFit, TheDrawableScaleFillsTheTighterSide) {
    EXPECT_FLOAT_EQ(drawableScale(800, 480, 800, 480), 1.0f);
    EXPECT_FLOAT_EQ(drawableScale(1600, 960, 800, 480), 2.0f);
    EXPECT_FLOAT_EQ(drawableScale(3840, 2160, 800, 480), 4.5f);  // full screen on 4K: bars at the sides
    EXPECT_FLOAT_EQ(drawableScale(2770, 1662, 1385, 831), 2.0f);  // a fitted window on a 2x display
    EXPECT_FLOAT_EQ(drawableScale(0, 0, 800, 480), 1.0f);
}
