// Copies by runs: a picture's clear runs skipped, its opaque runs stored and the rest
// blended must give exactly what blending every pixel gives, wherever the copy lands
// and whatever the clip cuts off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/SoftBlit.h"

using namespace eng::softblit;

namespace {

// 37 x 9: rows of clear edges, opaque middles, soft borders, short clear gaps and short
// opaque bits inside soft parts, and a row that is clear throughout.
std::vector<uint32_t> picture(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = 0;
            if (y == 4) a = 0;
            else if (x >= 3 + y && x < w - 2) a = (x + y) % 11 == 0 ? 0 : (x % 9 < 5 ? 255 : 40 + 20 * (x % 5));
            if (y == 7 && x > 10 && x < 14) a = 0;  // a gap shorter than the joining length
            px[size_t(y) * w + x] = a << 24 | uint32_t(x * 7) << 16 | uint32_t(y * 25) << 8 | uint32_t(200 - x);
        }
    return px;
}

}  // namespace

TEST(Spans, CopyingByRunsIsExactlyBlendingEveryPixel) {
    const int w = 37, h = 9, W = 64, H = 24;
    std::vector<uint32_t> src = picture(w, h);
    const Pixels source{src.data(), w, w, h};
    const Spans spans = findSpans(source);
    ASSERT_FALSE(spans.empty());
    struct Case {
        int x, y;
        Clip clip;
    } cases[] = {{5, 3, {0, 0, W, H}},      {-7, -2, {0, 0, W, H}}, {40, 20, {0, 0, W, H}},
                 {10, 4, {14, 6, 30, 10}},  {0, 0, {0, 0, 0, 0}},   {3, 1, {20, 0, 21, H}}};
    for (const Case& c : cases) {
        std::vector<uint32_t> byRuns(size_t(W) * H), byPixel(size_t(W) * H);
        for (size_t i = 0; i < byRuns.size(); ++i) byRuns[i] = byPixel[i] = 0x80402010u + uint32_t(i * 2654435761u);
        blendSpans({byRuns.data(), W, W, H}, c.clip, source, spans, c.x, c.y);
        blendCopy({byPixel.data(), W, W, H}, c.clip, source, c.x, c.y);
        EXPECT_EQ(byRuns, byPixel) << "at " << c.x << ", " << c.y;
    }
}
