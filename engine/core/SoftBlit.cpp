#include "engine/core/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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
// Four neighbouring samples at once, in the same two-channels-per-lane arithmetic as
// lerp and over above, with 16-bit lanes holding one channel of one pixel each.
const __m128i kLanes4 = _mm_set1_epi32(int(kLanes));

inline __m128i lerp4(__m128i p, __m128i q, __m128i f, __m128i nf) {
    const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(p, kLanes4), nf),
                                                    _mm_mullo_epi16(_mm_and_si128(q, kLanes4), f)),
                                      8);
    const __m128i ag = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 8), nf), _mm_mullo_epi16(_mm_srli_epi16(q, 8), f));
    return _mm_or_si128(rb, _mm_andnot_si128(kLanes4, ag));
}

inline __m128i div255x4(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Exact for alpha 0 and 255 as well, so no pixel needs a branch.
inline __m128i over4(__m128i s, __m128i d) {
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
    const __m128i rb = div255x4(
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(s, kLanes4), a), _mm_mullo_epi16(_mm_and_si128(d, kLanes4), na)));
    const __m128i sg = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(s, 8), _mm_set1_epi32(0xFF)), _mm_set1_epi32(0x00FF0000));
    const __m128i ag = div255x4(_mm_add_epi16(_mm_mullo_epi16(sg, a), _mm_mullo_epi16(_mm_srli_epi16(d, 8), na)));
    return _mm_or_si128(rb, _mm_slli_epi16(ag, 8));
}

// Weights f and 256 - f of four 16.16 coordinates, each in both 16-bit halves of its lane.
inline void weights4(__m128i c, __m128i& f, __m128i& nf) {
    f = _mm_and_si128(_mm_srli_epi32(c, 8), _mm_set1_epi32(0xFF));
    f = _mm_or_si128(f, _mm_slli_epi32(f, 16));
    nf = _mm_sub_epi16(_mm_set1_epi16(256), f);
}

// The left and right texels of four pairs read at p[0..3].
inline void pairs4(const uint32_t* const p[4], __m128i& left, __m128i& right) {
    const __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[0])),
                                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[1]))));
    const __m128 hi = _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[2])),
                                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[3]))));
    left = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
    right = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
}

// Four target pixels whose 2 x 2 blocks all lie inside the source, at 16.16 coordinates
// U and V. Offsets y pitch + x come from one multiply-add of 16-bit halves, which holds
// while the pitch is below 2^15 (pictures are at most 8192 pixels a side).
template <bool kBlend>
inline void four(const Pixels& src, __m128i U, __m128i V, uint32_t* out) {
    const __m128i xy = _mm_or_si128(_mm_slli_epi32(_mm_srai_epi32(U, 16), 16), _mm_srai_epi32(V, 16));
    const __m128i at = _mm_madd_epi16(xy, _mm_set1_epi32((1 << 16) | src.pitch));
    const uint32_t* top[4] = {src.data + _mm_cvtsi128_si32(at), src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1)),
                              src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 2)),
                              src.data + _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 3))};
    const uint32_t* bottom[4] = {top[0] + src.pitch, top[1] + src.pitch, top[2] + src.pitch, top[3] + src.pitch};
    __m128i tl, tr, bl, br;
    pairs4(top, tl, tr);
    pairs4(bottom, bl, br);
    if (kBlend) {
        const __m128i alpha = _mm_srli_epi32(_mm_or_si128(_mm_or_si128(tl, tr), _mm_or_si128(bl, br)), 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128())) == 0xFFFF) return;  // all clear
    }
    __m128i fx, nfx, fy, nfy;
    weights4(U, fx, nfx);
    weights4(V, fy, nfy);
    __m128i c = lerp4(lerp4(tl, tr, fx, nfx), lerp4(bl, br, fx, nfx), fy, nfy);
    __m128i* to = reinterpret_cast<__m128i*>(out);
    // Four opaque samples cover what is below them; only the rest is blended.
    if (kBlend && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(c, 24), _mm_set1_epi32(255))) != 0xFFFF)
        c = over4(c, _mm_loadu_si128(to));
    _mm_storeu_si128(to, c);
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
    // A sample whose 2 x 2 block lies inside the source needs no clamping.
    auto inside = [&](int32_t uf, int32_t vf) {
        return unsigned(uf >> 16) <= unsigned(lastX) && unsigned(vf >> 16) <= unsigned(lastY);
    };
#if defined(__SSE2__)
    const bool vector = !kTint && stepX && stepY && src.pitch < (1 << 15);
    const __m128i stepU = _mm_set1_epi32(4 * du), stepV = _mm_set1_epi32(4 * dv);
    const __m128i lanesU = _mm_setr_epi32(0, du, 2 * du, 3 * du), lanesV = _mm_setr_epi32(0, dv, 2 * dv, 3 * dv);
#endif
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
#if defined(__SSE2__)
        __m128i U = _mm_add_epi32(_mm_set1_epi32(uf), lanesU), V = _mm_add_epi32(_mm_set1_epi32(vf), lanesV);
#endif
        for (int X = xs; X < xe;) {
#if defined(__SSE2__)
            if (vector && X + 4 <= xe && inside(uf, vf) && inside(uf + 3 * du, vf + 3 * dv)) {
                four<kBlend>(src, U, V, out + X);
                X += 4, uf += 4 * du, vf += 4 * dv;
                U = _mm_add_epi32(U, stepU), V = _mm_add_epi32(V, stepV);
                continue;
            }
            // A single pixel: the four lanes move on by one.
            U = _mm_add_epi32(U, _mm_set1_epi32(du)), V = _mm_add_epi32(V, _mm_set1_epi32(dv));
#endif
            int x0 = uf >> 16, fx = (uf >> 8) & 0xFF, y0 = vf >> 16, fy = (vf >> 8) & 0xFF;
            if (x0 < 0) x0 = 0, fx = 0;
            if (x0 > lastX) x0 = lastX, fx = stepX ? 256 : 0;
            if (y0 < 0) y0 = 0, fy = 0;
            if (y0 > lastY) y0 = lastY, fy = stepY ? 256 : 0;
            const uint32_t* row0 = src.data + size_t(y0) * src.pitch;
            const uint32_t* row1 = row0 + stepY;
            const uint32_t p00 = row0[x0], p10 = row0[x0 + stepX], p01 = row1[x0], p11 = row1[x0 + stepX];
            ++X, uf += du, vf += dv;
            if (kBlend && ((p00 | p10 | p01 | p11) >> 24) == 0) continue;  // all clear
            uint32_t c = lerp(lerp(p00, p10, fx), lerp(p01, p11, fx), fy);
            if (kTint) c = tinted(c, tint);
            if (kBlend) {
                if ((c >> 24) == 0) continue;
                c = over(c, out[X - 1]);
            }
            out[X - 1] = c;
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

void blendCopy(const Pixels& target, const Clip& clip, const Pixels& source, int x, int y) {
    if (!target.data || !source.data) return;
    const int x0 = std::max({clip.x0, 0, x}), x1 = std::min({clip.x1, target.w, x + source.w});
    const int y0 = std::max({clip.y0, 0, y}), y1 = std::min({clip.y1, target.h, y + source.h});
    for (int Y = y0; Y < y1; ++Y) {
        const uint32_t* in = source.data + size_t(Y - y) * source.pitch - x;
        uint32_t* out = target.data + size_t(Y) * target.pitch;
        int X = x0;
#if defined(__SSE2__)
        const __m128i opaque = _mm_set1_epi32(255);
        for (; X + 4 <= x1; X += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + X));
            const __m128i a = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
            __m128i* to = reinterpret_cast<__m128i*>(out + X);
            _mm_storeu_si128(to, _mm_movemask_epi8(_mm_cmpeq_epi32(a, opaque)) == 0xFFFF ? s : over4(s, _mm_loadu_si128(to)));
        }
#endif
        for (; X < x1; ++X)
            if (in[X] >> 24) out[X] = over(in[X], out[X]);
    }
}

namespace {
// Most opaque runs are a sprite's width, for which a call to memcpy costs more than the
// copy itself. The last four pixels are moved as one block that may overlap the one
// before, so no run ends in a loop of single pixels (whose varying length the branch
// predictor misses).
inline void copyRun(uint32_t* out, const uint32_t* in, int n) {
#if defined(__SSE2__)
    if (n >= 4 && n <= 64) {
        auto move = [&](int i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
        };
        for (int i = 0; i < n - 4; i += 4) move(i);
        move(n - 4);
        return;
    }
#endif
    std::memcpy(out, in, size_t(n) * 4);
}
}  // namespace

Spans findSpans(const Pixels& source) {
    Spans s;
    if (!source.data || source.w <= 0 || source.h <= 0 || source.w >= (1 << 15)) return s;
    s.w = source.w, s.h = source.h;
    s.rows.reserve(size_t(source.h) + 1);
    // Short runs are not worth a run of their own: an opaque run shorter than four or a
    // clear gap shorter than eight joins the blended run around it (blending an opaque or
    // a clear pixel gives what storing or skipping it would).
    constexpr int kMinOpaque = 4, kMinClear = 8;
    for (int y = 0; y < source.h; ++y) {
        s.rows.push_back(uint32_t(s.runs.size()));
        const uint32_t* row = source.data + size_t(y) * source.pitch;
        auto kind = [&](int x) { return (row[x] >> 24) == 0 ? 0 : (row[x] >> 24) == 255 ? 2 : 1; };
        int x = 0;
        while (x < source.w) {
            const int k = kind(x);
            int e = x + 1;
            while (e < source.w && kind(e) == k) ++e;
            const bool edge = x == 0 || e == source.w;
            int k2 = k;
            if (k == 0 && e - x < kMinClear && !edge) k2 = 1;
            if (k == 2 && e - x < kMinOpaque) k2 = 1;
            if (k2 != 0) {
                const bool opaque = k2 == 2;
                uint32_t* last = s.runs.size() > s.rows.back() ? &s.runs.back() : nullptr;
                // A blended run goes on where the one before it is blended too.
                if (last && !opaque && !(*last >> 30 & 1) && int(*last & 0x7FFF) + int(*last >> 15 & 0x7FFF) == x)
                    *last += uint32_t(e - x) << 15;
                else
                    s.runs.push_back(uint32_t(x) | uint32_t(e - x) << 15 | uint32_t(opaque) << 30);
            }
            x = e;
        }
    }
    s.rows.push_back(uint32_t(s.runs.size()));
    return s;
}

void blendSpans(const Pixels& target, const Clip& clip, const Pixels& source, const Spans& spans, int x, int y) {
    if (!target.data || !source.data || spans.w != source.w || spans.h != source.h) return;
    const int x0 = std::max({clip.x0, 0, x}), x1 = std::min({clip.x1, target.w, x + source.w});
    const int y0 = std::max({clip.y0, 0, y}), y1 = std::min({clip.y1, target.h, y + source.h});
    for (int Y = y0; Y < y1; ++Y) {
        const uint32_t* in = source.data + size_t(Y - y) * source.pitch - x;
        uint32_t* out = target.data + size_t(Y) * target.pitch;
        for (uint32_t r = spans.rows[size_t(Y - y)], end = spans.rows[size_t(Y - y) + 1]; r < end; ++r) {
            const uint32_t run = spans.runs[r];
            int X = std::max(x0, x + int(run & 0x7FFF));
            const int E = std::min(x1, x + int(run & 0x7FFF) + int(run >> 15 & 0x7FFF));
            if (X >= E) continue;
            if (run >> 30 & 1) {
                copyRun(out + X, in + X, E - X);
                continue;
            }
#if defined(__SSE2__)
            for (; X + 4 <= E; X += 4) {
                __m128i* to = reinterpret_cast<__m128i*>(out + X);
                _mm_storeu_si128(to, over4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + X)), _mm_loadu_si128(to)));
            }
#endif
            for (; X < E; ++X) out[X] = over(in[X], out[X]);
        }
    }
}

namespace {
// The texel pair that target pixel i samples along a side, `k` source texels per target
// pixel and `m` texels long: the first texel and the weight (0 to 256) of the second.
inline void samplePair(int i, double k, int m, int& first, uint32_t& weight) {
    const double u = (i + 0.5) * k - 0.5;
    first = int(std::floor(u));
    weight = uint32_t(std::lround((u - first) * 256));
    if (first < 0) first = 0, weight = 0;
    if (first >= m - 1) first = std::max(0, m - 2), weight = m > 1 ? 256 : 0;
}

inline uint32_t redBlueSwapped(uint32_t p) { return (p & 0xFF00FF00u) | (p & 0xFF) << 16 | (p >> 16 & 0xFF); }
}  // namespace

void scalePicture(const Pixels& target, const Pixels& source, bool swapRedBlue) {
    if (!target.data || !source.data || target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) return;
    const int W = target.w, H = target.h;
    // Where each target column samples: left texel and the weight of the right one.
    std::vector<int> columnLeft(static_cast<size_t>(W));
    std::vector<uint32_t> columnWeight(static_cast<size_t>(W));
    const double kx = double(source.w) / W, ky = double(source.h) / H;
    for (int X = 0; X < W; ++X) samplePair(X, kx, source.w, columnLeft[size_t(X)], columnWeight[size_t(X)]);
    const int step = source.w > 1 ? 1 : 0;
    // Two stretched source rows, reused while the target rows fall between them.
    std::vector<uint32_t> rows[2] = {std::vector<uint32_t>(size_t(W)), std::vector<uint32_t>(size_t(W))};
    int held[2] = {-1, -1};
    auto stretched = [&](int y) -> const uint32_t* {
        for (int i = 0; i < 2; ++i)
            if (held[i] == y) return rows[i].data();
        const int slot = held[0] == y - 1 ? 1 : 0;  // keep the row above
        const uint32_t* in = source.data + size_t(y) * source.pitch;
        uint32_t* out = rows[slot].data();
        for (int X = 0; X < W; ++X) {
            const uint32_t* p = in + columnLeft[size_t(X)];
            uint32_t c = lerp(p[0], p[step], columnWeight[size_t(X)]);
            out[X] = swapRedBlue ? redBlueSwapped(c) : c;
        }
        held[slot] = y;
        return out;
    };
    for (int Y = 0; Y < H; ++Y) {
        int y0 = 0;
        uint32_t f = 0;
        samplePair(Y, ky, source.h, y0, f);
        const uint32_t* a = stretched(y0);
        const uint32_t* b = source.h > 1 ? stretched(y0 + 1) : a;
        uint32_t* out = target.data + size_t(Y) * target.pitch;
        int X = 0;
#if defined(__SSE2__)
        const __m128i fw = _mm_set1_epi16(short(f)), nfw = _mm_set1_epi16(short(256 - f));
        for (; X + 4 <= W; X += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X),
                             lerp4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + X)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + X)), fw, nfw));
#endif
        for (; X < W; ++X) out[X] = lerp(a[X], b[X], f);
    }
}

void convertCopy(const Pixels& target, const Pixels& source, bool swapRedBlue) {
    if (!target.data || !source.data) return;
    const int w = std::min(target.w, source.w), h = std::min(target.h, source.h);
    for (int Y = 0; Y < h; ++Y) {
        const uint32_t* in = source.data + size_t(Y) * source.pitch;
        uint32_t* out = target.data + size_t(Y) * target.pitch;
        if (!swapRedBlue) {
            if (in != out) std::memcpy(out, in, size_t(w) * 4);
            continue;
        }
        int X = 0;
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(int(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
        for (; X + 4 <= w; X += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + X));
            const __m128i rb = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                            _mm_and_si128(_mm_srli_epi32(p, 16), low));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X), _mm_or_si128(_mm_and_si128(p, keep), rb));
        }
#endif
        for (; X < w; ++X) out[X] = redBlueSwapped(in[X]);
    }
}

}  // namespace eng::softblit
