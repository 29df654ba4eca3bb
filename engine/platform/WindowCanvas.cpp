/*
 * Both directions go through fit(): present() uses it to place the canvas on the window surface,
 * and toPicture() inverts that placement for input. fit() and toPicture() read the canvas
 * unchecked, so they need one that was created; ok() tells whether construction succeeded.
 */
#include "engine/platform/WindowCanvas.h"

#include <algorithm>

#include "engine/core/SoftBlit.h"

namespace eng {

WindowCanvas::WindowCanvas(SDL_Window* window, int width, int height) : window_(window) {
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas_) renderer_ = SDL_CreateSoftwareRenderer(canvas_);
}

WindowCanvas::~WindowCanvas() {
    // The renderer draws into the canvas, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (canvas_) SDL_FreeSurface(canvas_);
}

SDL_Rect WindowCanvas::fit(int w, int h) const {
    const int cw = canvas_->w, ch = canvas_->h;
    // The largest picture of the canvas's aspect inside the window, centred.
    if (int64_t(w) * ch <= int64_t(h) * cw) {
        // The products are 64-bit so large sizes cannot overflow. An 800 x 480 canvas in 1000 x
        // 700 gets the full width, height 1000 * 480 / 800 = 600, and bars of 50 above and below.
        const int fh = int(int64_t(w) * ch / cw);
        return {0, (h - fh) / 2, w, fh};
    }
    const int fw = int(int64_t(h) * cw / ch);
    return {(w - fw) / 2, 0, fw, h};
}

Vec2 WindowCanvas::toPicture(int x, int y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (ww <= 0 || wh <= 0 || pw <= 0 || ph <= 0) return Vec2(float(x), float(y));
    const SDL_Rect r = fit(pw, ph);
    // Window units become pixels before the bar offset is removed, as the two differ on
    // high-density displays. A point on a bar lands outside the picture, possibly at negative
    // coordinates.
    const float px = float(x) * pw / ww, py = float(y) * ph / wh;
    return Vec2((px - r.x) * canvas_->w / r.w, (py - r.y) * canvas_->h / r.h);
}

void WindowCanvas::present() {
    SDL_Surface* out = SDL_GetWindowSurface(window_);
    if (!out || !canvas_) return;
    const SDL_Rect r = fit(out->w, out->h);
    if (r.w <= 0 || r.h <= 0) return;
    // The bars around the picture only need painting when the surface is new or resized.
    if (out != lastSurface_ || out->w != lastW_ || out->h != lastH_) {
        SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, 0, 0, 0));
        lastSurface_ = out, lastW_ = out->w, lastH_ = out->h;
    }
    const Uint32 f = out->format->format;
    const bool swapped = f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888;
    const bool same = f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_XBGR8888;
    if ((swapped || same) && !SDL_MUSTLOCK(out)) {
        const softblit::Pixels from{static_cast<uint32_t*>(canvas_->pixels), canvas_->pitch / 4, canvas_->w,
                                    canvas_->h};
        // Pitch counts bytes, so a quarter of it is the row step in 32-bit pixels.
        uint32_t* origin = static_cast<uint32_t*>(out->pixels) + size_t(r.y) * (out->pitch / 4) + r.x;
        const softblit::Pixels to{origin, out->pitch / 4, r.w, r.h};
        if (r.w == canvas_->w && r.h == canvas_->h) {
            softblit::convertCopy(to, from, swapped);
        } else {
            softblit::scalePicture(to, from, swapped);
        }
    } else {
        // Other formats, and surfaces that must be locked, go through SDL, which may write the
        // clipped rectangle back into dst.
        SDL_Rect dst = r;
        SDL_BlitScaled(canvas_, nullptr, out, &dst);
    }
    SDL_UpdateWindowSurface(window_);
}

}  // namespace eng
