// What a driver's window size means: a size of exactly twice the 800 x 480 design size is
// a 2x drawable of the same game (800 x 480 points at two pixels per point), the way a
// dense screen shows it; every other size is a window of that many points at 1x.
#pragma once

namespace eng {

struct DrawableSize {
    int pointsWide = 800, pointsHigh = 480;
    float pixelsPerPoint = 1;
};

DrawableSize drawableForWindow(int width, int height);

}  // namespace eng
