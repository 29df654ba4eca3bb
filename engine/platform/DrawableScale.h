// Drawing at a window's own pixels. A high-density screen (or a browser canvas whose
// backing store is its CSS size times devicePixelRatio) gives the renderer more pixels
// than the window has points; the game's 800 x 480 points are drawn at that resolution
// through a content scale rather than drawn at 1x and stretched.
#pragma once
#include <SDL.h>

#include "engine/core/Types.h"

namespace eng {

struct DrawableScale {
    float scale = 1;  // pixels of the drawable per point
    Size logical;     // the renderer's logical size: the game's points times the scale
};

// Sets the renderer's logical size to the game's points times the drawable's pixels per
// point (SDL still letterboxes into it and maps mouse positions into it), and says both.
DrawableScale useDrawableScale(SDL_Renderer* renderer, int pointsW, int pointsH);

}  // namespace eng
