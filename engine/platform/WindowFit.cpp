/*
 * Pure arithmetic on sizes, with no state and no calls to the window system.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>

namespace eng {

WindowSize firstWindowSize(int usableWidth, int usableHeight) {
    constexpr int kMinW = 800, kMinH = 480;
    constexpr double kShare = 0.8;
    // Whole steps of 5 x 3, so the window is exactly 5:3.
    const int step = int(std::min(usableWidth * kShare / 5, usableHeight * kShare / 3));
    WindowSize size;
    // A usable 1920 x 1040 gives step 277, so 1385 x 831. Below step 160 both minimums apply
    // together, which keeps 5:3.
    size.width = std::max(kMinW, step * 5);
    size.height = std::max(kMinH, step * 3);
    return size;
}

float drawableScale(int drawW, int drawH, int pointsW, int pointsH) {
    if (drawW <= 0 || drawH <= 0 || pointsW <= 0 || pointsH <= 0) return 1;
    return std::min(float(drawW) / float(pointsW), float(drawH) / float(pointsH));
}

}  // namespace eng
