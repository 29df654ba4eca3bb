// The software resampler and the blended copy on buffers of exactly their own size, so a
// read or write past the last row or column reaches memory the sanitized build of this
// test guards, and on sources narrower than their pitch (a picture cut from a sheet) whose
// spare pixels are a colour that must never show.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/SoftBlit.h"

using namespace eng::softblit;

namespace {

constexpr uint32_t rgba(int r, int g, int b, int a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
int channel(uint32_t c, int i) { return int(c >> (8 * i) & 0xFF); }

const uint32_t kSpare = rgba(255, 0, 255, 255);     // beyond a source's width
const uint32_t kUntouched = rgba(1, 2, 3, 4);       // target pixels nothing may write

struct Buffer {
    std::vector<uint32_t> px;
    int w, h, pitch;
    Buffer(int w_, int h_, int pitch_, uint32_t fill) : px(size_t(pitch_) * h_ - (pitch_ - w_), fill), w(w_), h(h_), pitch(pitch_) {}
    Pixels view() { return {px.data(), pitch, w, h}; }
    uint32_t& at(int x, int y) { return px[size_t(y) * pitch + x]; }
};

// Every texel its own colour (red by column, green by row), opaque; the spare pixels past
// the width (the last row has none: the buffer ends with its last texel) in kSpare.
Buffer numbered(int w, int h, int pitch) {
    Buffer b(w, h, pitch, kSpare);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = rgba(20 + 30 * x, 20 + 30 * y, 100, 255);
    return b;
}

std::string hex(uint32_t c) {
    char out[16];
    std::snprintf(out, sizeof out, "%08x", c);
    return out;
}

struct Placement {
    const char* name;
    int srcW, srcH, srcPitch;
    int scale;   // whole-number scale on both axes; negative mirrors in x
    int x, y;    // where the source's top left lands (its top right when mirrored)
    int dstW, dstH;
};

void PrintTo(const Placement& p, std::ostream* os) { *os << p.name; }

class SourceAndTargetEdges : public ::testing::TestWithParam<Placement> {};

// Under a whole-number scale the first and last target pixel of the quad in each direction
// sample exactly the first and last texel: the samples beyond them are clamped, not read.
// Pixels outside the quad and the target keep what they held.
TEST_P(SourceAndTargetEdges, TheLastRowAndColumnShowTheSourcesOwnAndNothingBeyond) {
    const Placement& p = GetParam();
    Buffer src = numbered(p.srcW, p.srcH, p.srcPitch);
    const int k = std::abs(p.scale);
    for (bool blend : {false, true}) {
        SCOPED_TRACE(blend ? "blended" : "copied");
        Buffer dst(p.dstW, p.dstH, p.dstW, kUntouched);
        Map m;
        m.a = p.scale, m.d = k, m.e = p.x, m.f = p.y;
        drawQuad(dst.view(), {0, 0, dst.w, dst.h}, src.view(), m, {}, blend);
        // The quad covers [left, left + k w) x [y, y + k h) on the target.
        const int left = p.scale < 0 ? p.x - k * p.srcW : p.x;
        for (int Y = 0; Y < dst.h; ++Y)
            for (int X = 0; X < dst.w; ++X) {
                const int qx = X - left, qy = Y - p.y;
                const bool inQuad = qx >= 0 && qx < k * p.srcW && qy >= 0 && qy < k * p.srcH;
                const uint32_t got = dst.at(X, Y);
                SCOPED_TRACE(testing::Message() << "target (" << X << ", " << Y << ") " << hex(got));
                if (!inQuad) {
                    EXPECT_EQ(got, kUntouched);
                    continue;
                }
                EXPECT_NE(got, kSpare);
                const bool edgeX = qx == 0 || qx == k * p.srcW - 1 || k == 1;
                const bool edgeY = qy == 0 || qy == k * p.srcH - 1 || k == 1;
                if (!edgeX || !edgeY) continue;  // in between: a blend of neighbours
                int u = qx / k, v = qy / k;
                if (p.scale < 0) u = p.srcW - 1 - u;
                EXPECT_EQ(got, src.at(u, v));
            }
    }
}

const Placement kPlacements[] = {
    {"OneToOneInTheTargetsBottomRightCorner", 5, 3, 5, 1, 4, 3, 9, 6},
    {"OneToOneFromASheetWiderThanThePicture", 7, 4, 9, 1, 0, 0, 7, 4},
    {"DoubledIntoTheBottomRightCorner", 5, 3, 5, 2, 1, 2, 11, 8},
    {"DoubledFromASheet", 6, 3, 8, 2, 0, 0, 12, 6},
    {"TripledAndMirrored", 4, 3, 6, -3, 12, 0, 12, 9},
    {"OneTexelWideAndHigh", 1, 1, 1, 3, 2, 2, 5, 5},
    {"OneTexelHighFromASheet", 6, 1, 6, 2, 0, 1, 12, 3},
    {"HangingOverTheRightAndBottomEdges", 6, 4, 8, 2, 5, 3, 9, 7},
};

INSTANTIATE_TEST_SUITE_P(SoftBlit, SourceAndTargetEdges, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

TEST(SoftBlit, ABlendedCopyAtTheTargetsEdgesWritesOnlyInsideIt) {
    Buffer src = numbered(7, 5, 7);
    struct Case {
        int x, y;
    } cases[] = {{4, 3}, {-3, -2}, {6, 0}, {0, 4}, {-6, -4}, {10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        Buffer dst(10, 7, 10, kUntouched);
        blendCopy(dst.view(), {0, 0, dst.w, dst.h}, src.view(), c.x, c.y);
        for (int Y = 0; Y < dst.h; ++Y)
            for (int X = 0; X < dst.w; ++X) {
                const int u = X - c.x, v = Y - c.y;
                const bool in = u >= 0 && u < src.w && v >= 0 && v < src.h;
                EXPECT_EQ(dst.at(X, Y), in ? src.at(u, v) : kUntouched) << "target (" << X << ", " << Y << ")";
            }
    }
}

// rgb = src rgb a + dst rgb (1 - a), alpha = a + dst alpha (1 - a), within rounding; a
// clear source leaves the target as it was. Seven pixels in a row go through the paths
// that take four at a time and the ones that take a single pixel.
TEST(SoftBlit, BlendingKeepsWhatTheTargetsAlphaLeavesVisible) {
    const int srcAlphas[] = {0, 1, 77, 128, 200, 254, 255}, dstAlphas[] = {0, 90, 255};
    const int sr = 240, sg = 120, sb = 10, dr = 20, dg = 60, db = 200;
    for (int sa : srcAlphas)
        for (int da : dstAlphas) {
            const double f = sa / 255.0;
            const int want[4] = {int(sr * f + dr * (1 - f) + 0.5), int(sg * f + dg * (1 - f) + 0.5),
                                 int(sb * f + db * (1 - f) + 0.5), int(sa + da * (1 - f) + 0.5)};
            Buffer src(7, 2, 7, rgba(sr, sg, sb, sa));
            struct Way {
                const char* name;
                bool quad;
                Tint tint;
                Buffer source;
            } ways[] = {{"copy", false, {}, src},
                        {"quad", true, {}, src},
                        // A tint's alpha halves an opaque source the way the source's own would.
                        {"tinted quad", true, {255, 255, 255, uint8_t(sa)}, Buffer(7, 2, 7, rgba(sr, sg, sb, 255))}};
            for (Way& way : ways) {
                SCOPED_TRACE(testing::Message() << way.name << ", source alpha " << sa << " over " << da);
                Buffer dst(7, 2, 7, rgba(dr, dg, db, da));
                if (way.quad)
                    drawQuad(dst.view(), {0, 0, 7, 2}, way.source.view(), {}, way.tint, true);
                else
                    blendCopy(dst.view(), {0, 0, 7, 2}, way.source.view(), 0, 0);
                for (int Y = 0; Y < 2; ++Y)
                    for (int X = 0; X < 7; ++X)
                        for (int i = 0; i < 4; ++i)
                            EXPECT_NEAR(channel(dst.at(X, Y), i), want[i], 1)
                                << "pixel (" << X << ", " << Y << "), channel " << i;
            }
        }
}

}  // namespace
