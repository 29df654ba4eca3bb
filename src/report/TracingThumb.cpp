#include "report/TracingThumb.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Texture.h"

using namespace eng;

namespace TracingThumb {

namespace {
constexpr int kInk = 40;  // alpha from which a pixel belongs to a stroke

uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
}
}  // namespace

Sprite* create(const std::string& path, const Size& size, const Color4B& ink) {
    SDL_Surface* src = decodeImageFile(path);
    if (!src) return nullptr;
    int x0 = src->w, y0 = src->h, x1 = -1, y1 = -1;
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            if (alphaAt(src, x, y) >= kInk)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < x0) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    const float stroke = std::max(1.0f, size.stroke);
    // The stroke's width adds to the ink's own extent, as it does to the model glyph's.
    const float scale = std::min(std::max(1.0f, size.glyphHeight - stroke) / float(bh),
                                 std::max(1.0f, size.maxWidth - stroke) / float(bw));
    const int tw = std::max(1, int(std::lround(float(bw) * scale)));
    const int th = std::max(1, int(std::lround(float(bh) * scale)));

    // The ink at the card's size: each pixel keeps the strongest source pixel of its block,
    // so a line thinner than a pixel after scaling is not lost.
    std::vector<uint8_t> mask(size_t(tw) * size_t(th), 0);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            const int sx0 = x0 + int(float(tx) / scale), sy0 = y0 + int(float(ty) / scale);
            const int sx1 = std::max(sx0 + 1, std::min(x1 + 1, x0 + int(float(tx + 1) / scale)));
            const int sy1 = std::max(sy0 + 1, std::min(y1 + 1, y0 + int(float(ty + 1) / scale)));
            uint8_t a = 0;
            for (int y = sy0; y < sy1 && y <= y1; ++y)
                for (int x = sx0; x < sx1 && x <= x1; ++x) a = std::max(a, alphaAt(src, x, y));
            mask[size_t(ty) * size_t(tw) + size_t(tx)] = a >= kInk ? 255 : 0;
        }
    SDL_FreeSurface(src);

    // Widened to the model's stem with a round brush, its rim anti-aliased.
    const float r = stroke / 2;
    const int reach = int(std::ceil(r)), pad = reach, w = tw + 2 * pad, h = th + 2 * pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            float cover = 0;
            for (int dy = -reach; dy <= reach && cover < 1; ++dy)
                for (int dx = -reach; dx <= reach && cover < 1; ++dx) {
                    const int mx = x - pad + dx, my = y - pad + dy;
                    if (mx < 0 || my < 0 || mx >= tw || my >= th || !mask[size_t(my) * size_t(tw) + size_t(mx)])
                        continue;
                    cover = std::max(cover, std::clamp(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f));
                }
            row[x * 4 + 0] = ink.r;
            row[x * 4 + 1] = ink.g;
            row[x * 4 + 2] = ink.b;
            row[x * 4 + 3] = uint8_t(std::lround(cover * float(ink.a)));
        }
    }
    Texture2D* texture = Texture2D::createWithSurface(out, "tracing:" + path);
    return texture ? Sprite::createWithTexture(texture) : nullptr;
}

}  // namespace TracingThumb
