// Reading drawn pictures back: one pixel, and the centre and size of the pixels of one
// colour, so a test can say where a marked part of a quad landed.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace probes {

struct Pixel {
    int r, g, b;
};

inline Pixel pixelAt(SDL_Surface* s, int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

struct Blob {
    double x = 0, y = 0;
    int count = 0;
};

inline Blob blobOf(SDL_Surface* s, bool (*is)(Pixel)) {
    Blob b;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (is(pixelAt(s, x, y))) b.x += x, b.y += y, ++b.count;
    if (b.count) b.x /= b.count, b.y /= b.count;
    return b;
}

// Strong red and blue, allowing for a blended edge or a light tint.
inline bool isRed(Pixel p) { return p.r > 180 && p.g < 80 && p.b < 80; }
inline bool isBlue(Pixel p) { return p.b > 180 && p.r < 80 && p.g < 80; }

}  // namespace probes
