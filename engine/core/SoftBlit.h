// Draws a textured quad under any affine map straight into a 32-bit pixel buffer, with
// bilinear sampling and alpha blending, in one pass. The software renderer scales by
// resampling into a new surface and turns by resampling that once more into another,
// then blends the result; for sprites that turn or pulse every frame that is most of the
// frame. Here each target pixel inside the quad is visited once, its source point found
// by stepping the inverse map, and pixels whose four texels are all clear are skipped.
//
// Pixels are 8-bit R, G, B, A in memory order (SDL_PIXELFORMAT_RGBA32) in both buffers;
// blending follows SDL's: rgb = src rgb * a + dst rgb * (1 - a), a = a + dst a * (1 - a).
#pragma once
#include <cstdint>
#include <vector>

namespace eng::softblit {

struct Pixels {
    uint32_t* data = nullptr;
    int pitch = 0;  // in pixels
    int w = 0, h = 0;
};

// The target rectangle that may be written (clip and target bounds already met).
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};

// Where texel (u, v) of the source (y down, texel (i, j) covering [i, i+1) x [j, j+1))
// lands on the target (y down): X = a u + b v + e, Y = c u + d v + f.
struct Map {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool neutral() const { return (r & g & b & a) == 255; }
};

// Draws the whole source under `map`: target pixels whose centres fall inside the quad
// are written, nothing when the quad has no area.
void drawQuad(const Pixels& target, const Clip& clip, const Pixels& source, const Map& map, const Tint& tint,
              bool blend);

// Blends the whole source 1:1 over the target with its top left at (x, y), neither
// scaled nor tinted: what a plain sprite is, done four pixels at a time.
void blendCopy(const Pixels& target, const Clip& clip, const Pixels& source, int x, int y);

// Where a picture's rows are clear, opaque or in between, found once per picture so that
// each copy skips the clear runs, stores the opaque ones and blends only the rest, as an
// RLE-encoded surface does. A run is x (bits 0-14), length (bits 15-29) and whether it
// is opaque (bit 30); row j's runs are runs[rows[j] .. rows[j + 1]).
struct Spans {
    int w = 0, h = 0;
    std::vector<uint32_t> rows, runs;
    bool empty() const { return rows.empty(); }
};
Spans findSpans(const Pixels& source);

// blendCopy by spans found for this very source.
void blendSpans(const Pixels& target, const Clip& clip, const Pixels& source, const Spans& spans, int x, int y);

// Resamples the whole source onto the whole target (bilinear, texel centres, no blend),
// swapping red and blue on the way when asked: a window's picture scaled to the window.
// Separable: each source row is stretched across once and each target row is a blend of
// two stretched rows, so the cost is about one blend per target pixel.
void scalePicture(const Pixels& target, const Pixels& source, bool swapRedBlue);

// Copies the target's size of pixels from the source's top left, swapping the first and
// third byte of each when `swapRedBlue` (RGBA to BGRA, as a window surface wants them);
// the two may be the same buffer.
void convertCopy(const Pixels& target, const Pixels& source, bool swapRedBlue);

}  // namespace eng::softblit
