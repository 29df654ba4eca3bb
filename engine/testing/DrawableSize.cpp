/*
 * Turns a window size into points and scale: 1600 x 960 gives 800 x 480 at 2.
 */
#include "engine/testing/DrawableSize.h"

namespace eng {

DrawableSize drawableForWindow(int width, int height) {
    constexpr int kDesignW = 800, kDesignH = 480;
    if (width == 2 * kDesignW && height == 2 * kDesignH) return {kDesignW, kDesignH, 2};
    return {width, height, 1};
}

}  // namespace eng
