/*
 * Matches the renderer's logical size to the drawable's pixels, falling back to the point size
 * when SDL cannot report them.
 */
#include "engine/platform/DrawableScale.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/WindowFit.h"

namespace eng {

DrawableScale useDrawableScale(SDL_Renderer* renderer, int pointsW, int pointsH) {
    int dw = 0, dh = 0;
    if (SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) dw = pointsW, dh = pointsH;
    DrawableScale out;
    out.scale = drawableScale(dw, dh, pointsW, pointsH);
    // At least 1, because SDL takes a zero logical size as none; 800 points at scale 1.5 give
    // 1200.
    const int lw = std::max(1, int(std::lround(pointsW * out.scale)));
    const int lh = std::max(1, int(std::lround(pointsH * out.scale)));
    SDL_RenderSetLogicalSize(renderer, lw, lh);
    out.logical = Size(float(lw), float(lh));
    return out;
}

}  // namespace eng
