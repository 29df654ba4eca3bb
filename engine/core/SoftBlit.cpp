#include "engine/core/SoftBlit.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::softblit {

namespace {

// Channels are worked two at a time in 16-bit lanes: R and B, then G and A.
constexpr uint32_t kLanes = 0x00FF00FF;

// p * (256 - f) + q * f, f in [0, 256]: each lane stays below 2^16.
inline uint32_t lerp(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t nf = 256 - f;
    const uint32_t rb = (((p & kLanes) * nf + (q & kLanes) * f) >> 8) & kLanes;
    const uint32_t ag = (((p >> 8) & kLanes) * nf + ((q >> 8) & kLanes) * f) & ~kLanes;
    return rb | ag;
}

// Both lanes divided by 255, rounded (each lane at most 255 * 255).
inline uint32_t div255(uint32_t x) {
    x += 0x00010001u + ((x >> 8) & kLanes);
    return (x >> 8) & kLanes;
}

inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    const uint32_t na = 255 - a;
    const uint32_t rb = div255((s & kLanes) * a + (d & kLanes) * na);
    // The source's alpha lane counts as 255 so the result is a + dst a * (1 - a).
    const uint32_t ag = div255((((s >> 8) & 0xFF) | 0x00FF0000u) * a + ((d >> 8) & kLanes) * na);
    return rb | ag << 8;
}

// Colour and alpha modulation as SDL applies it: channel * mod / 255.
inline uint32_t tinted(uint32_t c, const Tint& t) {
    const uint32_t r = (c & 0xFF) * t.r / 255, g = (c >> 8 & 0xFF) * t.g / 255, b = (c >> 16 & 0xFF) * t.b / 255,
                   a = (c >> 24) * t.a / 255;
    return r | g << 8 | b << 16 | a << 24;
}

// Narrows [lo, hi) to the X where 0 <= r + k X < n.
inline void within(double r, double k, double n, double& lo, double& hi) {
    if (std::fabs(k) < 1e-12) {
        if (r < 0 || r >= n) hi = lo;
        return;
    }
    const double atZero = -r / k, atN = (n - r) / k;
    if (k > 0) {
        lo = std::max(lo, atZero);
        hi = std::min(hi, atN);
    } else {
        lo = std::max(lo, atN);
        hi = std::min(hi, atZero);
    }
}

struct Inverse {
    double ux, uy, u0, vx, vy, v0;  // u = ux X + uy Y + u0 at target point (X, Y)
};

#if defined(__SSE2__)
// One sample and its blend in SIMD: the two rows of the 2 x 2 texel block are weighted in
// 16-bit lanes, then the two columns, then the result is put over the target pixel.
inline uint32_t sampleOver(const uint32_t* row0, const uint32_t* row1, int x0, int fx, int fy, uint32_t dst,
                           bool blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0 + x0)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1 + x0)), zero);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                              _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy))));
    v = _mm_srli_epi16(v, 8);
    const short nfx = short(256 - fx), f = short(fx);
    v = _mm_mullo_epi16(v, _mm_set_epi16(f, f, f, f, nfx, nfx, nfx, nfx));
    v = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);  // low four lanes: R G B A
    if (!blend) return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    const int a = _mm_extract_epi16(v, 3);
    if (a == 0) return dst;
    if (a == 255) return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    // rgb = s a + d (255 - a), alpha = 255 a + d (255 - a); then / 255.
    const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(dst)), zero);
    const __m128i s = _mm_insert_epi16(v, 255, 3);
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, _mm_set1_epi16(short(a))),
                              _mm_mullo_epi16(d, _mm_set1_epi16(short(255 - a))));
    x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(x, x)));
}
#endif

template <bool kTint, bool kBlend>
void fill(const Pixels& target, const Pixels& src, const Inverse& inv, int bx0, int by0, int bx1, int by1,
          const Tint& tint) {
    // Texel pairs are read as (x0, x0 + 1) with x0 <= w - 2, so a sample at the last column
    // becomes the pair before it with all the weight on its right texel (likewise rows).
    const int lastX = std::max(0, src.w - 2), lastY = std::max(0, src.h - 2);
    const int stepX = src.w > 1 ? 1 : 0, stepY = src.h > 1 ? src.pitch : 0;
    const int32_t du = int32_t(std::lround(inv.ux * 65536)), dv = int32_t(std::lround(inv.vx * 65536));
    for (int Y = by0; Y < by1; ++Y) {
        const double yc = Y + 0.5;
        const double ur = inv.uy * yc + inv.u0 + inv.ux * 0.5, vr = inv.vy * yc + inv.v0 + inv.vx * 0.5;
        double lo = bx0, hi = bx1;
        within(ur, inv.ux, src.w, lo, hi);
        within(vr, inv.vx, src.h, lo, hi);
        const int xs = std::max(bx0, int(std::ceil(lo))), xe = std::min(bx1, int(std::ceil(hi)));
        if (xs >= xe) continue;
        // Sample points are texel centres: the texel under u is at u - 1/2.
        int32_t uf = int32_t(std::lround((ur + inv.ux * xs) * 65536)) - 32768;
        int32_t vf = int32_t(std::lround((vr + inv.vx * xs) * 65536)) - 32768;
        uint32_t* out = target.data + size_t(Y) * target.pitch;
        for (int X = xs; X < xe; ++X, uf += du, vf += dv) {
            int x0 = uf >> 16, fx = (uf >> 8) & 0xFF, y0 = vf >> 16, fy = (vf >> 8) & 0xFF;
            if (x0 < 0) x0 = 0, fx = 0;
            if (x0 > lastX) x0 = lastX, fx = stepX ? 256 : 0;
            if (y0 < 0) y0 = 0, fy = 0;
            if (y0 > lastY) y0 = lastY, fy = stepY ? 256 : 0;
            const uint32_t* row0 = src.data + size_t(y0) * src.pitch;
            const uint32_t* row1 = row0 + stepY;
            if (kBlend && ((row0[x0] | row0[x0 + stepX] | row1[x0] | row1[x0 + stepX]) >> 24) == 0) continue;
#if defined(__SSE2__)
            if (!kTint && stepX) {
                out[X] = sampleOver(row0, row1, x0, fx, fy, out[X], kBlend);
                continue;
            }
#endif
            uint32_t c = lerp(lerp(row0[x0], row0[x0 + stepX], fx), lerp(row1[x0], row1[x0 + stepX], fx), fy);
            if (kTint) c = tinted(c, tint);
            if (kBlend) {
                if ((c >> 24) == 0) continue;
                c = over(c, out[X]);
            }
            out[X] = c;
        }
    }
}

}  // namespace

void drawQuad(const Pixels& target, const Clip& clip, const Pixels& source, const Map& m, const Tint& tint,
              bool blend) {
    if (!target.data || !source.data || source.w <= 0 || source.h <= 0) return;
    const double det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-9) return;
    // Bounds of the quad's four corners, met with the clip.
    const double W = source.w, H = source.h;
    const double xs[4] = {m.e, m.a * W + m.e, m.b * H + m.e, m.a * W + m.b * H + m.e};
    const double ys[4] = {m.f, m.c * W + m.f, m.d * H + m.f, m.c * W + m.d * H + m.f};
    const int bx0 = std::max({clip.x0, 0, int(std::floor(*std::min_element(xs, xs + 4)))});
    const int bx1 = std::min({clip.x1, target.w, int(std::ceil(*std::max_element(xs, xs + 4)))});
    const int by0 = std::max({clip.y0, 0, int(std::floor(*std::min_element(ys, ys + 4)))});
    const int by1 = std::min({clip.y1, target.h, int(std::ceil(*std::max_element(ys, ys + 4)))});
    if (bx0 >= bx1 || by0 >= by1) return;
    // u = (d (X - e) - b (Y - f)) / det, v = (a (Y - f) - c (X - e)) / det
    const Inverse inv{m.d / det,  -m.b / det, (m.b * m.f - m.d * m.e) / det,
                      -m.c / det, m.a / det,  (m.c * m.e - m.a * m.f) / det};
    const bool tint_ = !tint.neutral();
    if (tint_ && blend)
        fill<true, true>(target, source, inv, bx0, by0, bx1, by1, tint);
    else if (tint_)
        fill<true, false>(target, source, inv, bx0, by0, bx1, by1, tint);
    else if (blend)
        fill<false, true>(target, source, inv, bx0, by0, bx1, by1, tint);
    else
        fill<false, false>(target, source, inv, bx0, by0, bx1, by1, tint);
}

}  // namespace eng::softblit
