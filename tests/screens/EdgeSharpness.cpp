/*
 * Scores how sharp a picture's edges are, as the mean squared brightness step between neighbouring
 * pixels. Doubling a small picture by linear interpolation first lets its score be compared with
 * that of one twice its size.
 */
#include "EdgeSharpness.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

Brightness brightnessOf(const std::string& path) {
    Brightness out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // Fixes the byte order to R, G, B, A whatever the file held; the x * 4 offsets below rely on
    // it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    out.w = s->w;
    out.h = s->h;
    out.v.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < out.w; ++x)
            out.v[size_t(y) * out.w + x] = 0.299f * row[x * 4] + 0.587f * row[x * 4 + 1] + 0.114f * row[x * 4 + 2];
    }
    SDL_FreeSurface(s);
    return out;
}

Brightness stretchedTwice(const Brightness& b) {
    Brightness out;
    if (b.empty()) return out;
    out.w = b.w * 2;
    out.h = b.h * 2;
    out.v.resize(size_t(out.w) * out.h);
    auto at = [&](int x, int y) { return b.v[size_t(std::clamp(y, 0, b.h - 1)) * b.w + std::clamp(x, 0, b.w - 1)]; };
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            // The centre of target pixel x lies at source coordinate (x + 0.5) / 2 - 0.5.
            const float sx = (x + 0.5f) / 2 - 0.5f, sy = (y + 0.5f) / 2 - 0.5f;
            // A plain cast would round towards zero: at x = 0, sx is -0.25, so x0 must be -1 and
            // fx 0.75, with both neighbours clamped to column 0.
            const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
            const float fx = sx - x0, fy = sy - y0;
            const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
            const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
            out.v[size_t(y) * out.w + x] = top * (1 - fy) + bottom * fy;
        }
    return out;
}

// Squaring favours abrupt steps: a jump of 100 adds 10000, but stretched into 25, 50 and 25 only
// 3750.
double edgeSharpness(const Brightness& b) {
    if (b.w < 2 || b.h < 2) return 0;
    double sum = 0;
    for (int y = 0; y + 1 < b.h; ++y)
        for (int x = 0; x + 1 < b.w; ++x) {
            const float p = b.v[size_t(y) * b.w + x];
            const float dx = b.v[size_t(y) * b.w + x + 1] - p, dy = b.v[size_t(y + 1) * b.w + x] - p;
            sum += double(dx) * dx + double(dy) * dy;
        }
    return sum / (double(b.w - 1) * (b.h - 1));
}
