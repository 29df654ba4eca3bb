// The window's size on the desktop and how many of its pixels a point gets.
#pragma once

namespace eng {

struct WindowSize {
    int width = 800, height = 480;
};

// The first start's window: the largest 5:3 window within about 80 % of the display's
// usable area (without the task bar), never smaller than 800 x 480.
WindowSize firstWindowSize(int usableWidth, int usableHeight);

// Pixels per point of a drawable of drawW x drawH showing a game of pointsW x pointsH:
// the scale at which the game fills it along its tighter side (bars fill the rest).
float drawableScale(int drawW, int drawH, int pointsW, int pointsH);

}  // namespace eng
