// The renderer a window draws with, and the software window's canvas: GL renderer
// strings that name a software rasterizer choose the engine's software path, the setting
// forces either way, and the canvas reaches the window surface in the surface's own
// byte order, letterboxed, with window points mapped back into the picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/RendererChoice.h"
#include "engine/platform/WindowCanvas.h"

using eng::WindowRenderer;

TEST(WindowRenderer, SoftwareRasterizersDrawInSoftwareAndTheSettingForcesEither) {
    struct Case {
        const char* setting;
        const char* gl;
        WindowRenderer expected;
    } cases[] = {
        {nullptr, "llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Software},
        {"", "softpipe", WindowRenderer::Software},
        {nullptr, "Mesa X11 Software Rasterizer", WindowRenderer::Software},
        {nullptr, "swrast", WindowRenderer::Software},
        {nullptr, "GDI Generic", WindowRenderer::Software},
        {nullptr, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", WindowRenderer::Accelerated},
        {nullptr, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", WindowRenderer::Accelerated},
        {nullptr, "", WindowRenderer::Accelerated},  // not GL: SDL's choice stands
        {"software", "NVIDIA GeForce GTX 1060/PCIe/SSE2", WindowRenderer::Software},
        {"SOFTWARE", "", WindowRenderer::Software},
        {"accelerated", "llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Accelerated},
        {"fast", "llvmpipe (LLVM 15.0.6, 256 bits)", WindowRenderer::Software},  // unknown: as if unset
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::chooseWindowRenderer(c.setting, c.gl), c.expected)
            << "setting " << (c.setting ? c.setting : "(unset)") << ", GL \"" << c.gl << "\"";
}

namespace {

// SDL's offscreen video driver gives windows a real surface in the byte order of a
// desktop's (blue first), without a display.
struct OffscreenVideo : ::testing::Test {
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
};

// The colour at a window-surface pixel as r, g, b.
SDL_Color colourAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[size_t(y) * (s->pitch / 4) + x], s->format, &r, &g, &b);
    return {r, g, b, 255};
}

// A red canvas with a blue square at its top left quarter.
void paint(eng::WindowCanvas& canvas) {
    SDL_Surface* c = canvas.surface();
    SDL_FillRect(c, nullptr, SDL_MapRGBA(c->format, 255, 0, 0, 255));
    SDL_Rect quarter{0, 0, c->w / 2, c->h / 2};
    SDL_FillRect(c, &quarter, SDL_MapRGBA(c->format, 0, 0, 255, 255));
}

}  // namespace

TEST_F(OffscreenVideo, TheCanvasLandsInTheWindowsByteOrderLetterboxedAndPointsMapBack) {
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 200, 120, 0);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    {
        eng::WindowCanvas canvas(w, 200, 120);
        ASSERT_TRUE(canvas.ok());
        paint(canvas);
        canvas.present();
        SDL_Surface* out = SDL_GetWindowSurface(w);
        ASSERT_NE(out, nullptr);
        SDL_Color tl = colourAt(out, 10, 10), br = colourAt(out, 190, 110);
        EXPECT_EQ(tl.b, 255);
        EXPECT_EQ(tl.r, 0);
        EXPECT_EQ(br.r, 255);
        EXPECT_EQ(br.b, 0);
        EXPECT_FLOAT_EQ(canvas.toPicture(50, 30).x, 50);

        // Twice as wide, as high: the picture doubles and sits between bars at the sides.
        SDL_SetWindowSize(w, 600, 240);
        paint(canvas);
        canvas.present();
        out = SDL_GetWindowSurface(w);
        ASSERT_EQ(out->w, 600);
        SDL_Color bar = colourAt(out, 50, 120), blue = colourAt(out, 120, 50), red = colourAt(out, 480, 200);
        EXPECT_EQ(bar.r + bar.g + bar.b, 0);
        EXPECT_EQ(blue.b, 255);
        EXPECT_EQ(blue.r, 0);
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.b, 0);
        const eng::Vec2 p = canvas.toPicture(300, 120);  // the window's centre
        EXPECT_NEAR(p.x, 100, 0.01);
        EXPECT_NEAR(p.y, 60, 0.01);
        EXPECT_NEAR(canvas.toPicture(100, 0).x, 0, 0.01);  // the picture's left edge
    }
    SDL_DestroyWindow(w);
}
