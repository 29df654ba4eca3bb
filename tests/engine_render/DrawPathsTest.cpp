// The renderer's cheap paths must draw what the general one draws: a turned quad copied
// with SDL_RenderCopyExF lands where SDL_RenderGeometry puts it, an opaque texture drawn
// unblended looks as it would blended, and a skipped clear never shows an old frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <string>

#include "PixelProbes.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"

using namespace eng;

namespace {

constexpr int kW = 120, kH = 80;

// 30 x 12: green, with a red block at the right end and a blue one at the top left, so
// a wrong turn, a wrong mirror or a wrong end all move one of the two blocks.
Texture2D* markedTexture(bool withHole = false) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 12, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_Rect red{22, 0, 8, 12}, blue{0, 0, 8, 4};
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    if (withHole) {
        SDL_Rect hole{12, 4, 6, 4};
        SDL_FillRect(s, &hole, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    }
    return Texture2D::createWithSurface(s, "marked");
}

using namespace probes;

struct Turn {
    const char* name;
    float degrees, scaleX, scaleY;
    bool flipX, flipY;
};

void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }

class TurnedQuads : public ::testing::TestWithParam<Turn> {};

void drawOne(HeadlessBackend& backend, Texture2D* tex, const Turn& t, float stretchY) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(60, 40);
    s->setAnchorPoint(Vec2(0.3f, 0.6f));  // off centre: the turn is about the anchor
    s->setRotation(t.degrees);
    s->setScale(t.scaleX, t.scaleY * stretchY);
    s->setFlippedX(t.flipX);
    s->setFlippedY(t.flipY);
    scene->addChild(s);
    Renderer* r = backend.renderer();
    r->clear(Color4B(0, 0, 0, 255));
    scene->visit(r, AffineTransform::IDENTITY, 255);
}

TEST_P(TurnedQuads, CopiedTurnedLandWhereGeometryPutsThem) {
    const Turn& t = GetParam();
    HeadlessBackend backend(kW, kH, 0);
    Texture2D* tex = markedTexture();
    tex->retain();
    // A hair of extra height is not a uniform scale, so that quad takes the geometry path.
    drawOne(backend, tex, t, 1.004f);
    const Blob redGeometry = blobOf(backend.surface(), isRed), blueGeometry = blobOf(backend.surface(), isBlue);
    drawOne(backend, tex, t, 1.0f);
    const Blob red = blobOf(backend.surface(), isRed), blue = blobOf(backend.surface(), isBlue);
    tex->release();

    // Both paths snap to whole pixels in their own way, so they agree within two pixels;
    // a wrong turn or mirror moves a block by ten or more.
    ASSERT_GT(redGeometry.count, 20);
    EXPECT_NEAR(red.x, redGeometry.x, 2.0);
    EXPECT_NEAR(red.y, redGeometry.y, 2.0);
    EXPECT_NEAR(blue.x, blueGeometry.x, 2.0);
    EXPECT_NEAR(blue.y, blueGeometry.y, 2.0);
    EXPECT_NEAR(red.count, redGeometry.count, redGeometry.count * 0.25);
}

const Turn kTurns[] = {
    {"Turned30", 30, 1.5f, 1.5f, false, false},
    {"Turned135Small", 135, 0.8f, 0.8f, false, false},
    {"TurnedMinus60", -60, 1.2f, 1.2f, false, false},
    {"MirroredByScale", 40, -1.5f, 1.5f, false, false},
    {"MirroredVertically", 200, 1.5f, -1.5f, false, false},
    {"FlippedX", 70, 1.3f, 1.3f, true, false},
    {"FlippedBoth", 20, 1.3f, 1.3f, true, true},
};

INSTANTIATE_TEST_SUITE_P(Renderer, TurnedQuads, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

// Full-window sprite of a texture that is opaque unless it has a hole.
Sprite* windowSprite(Texture2D* tex) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(kW / 2.0f, kH / 2.0f);
    s->setScale(kW / 30.0f + 0.1f, kH / 12.0f + 0.1f);
    return s;
}

TEST(Renderer, OpaqueTexturesAreFoundAtLoadAndBlendedOnlyWhenTheyMustBe) {
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Texture2D* opaque = markedTexture();
    Texture2D* holed = markedTexture(true);
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(holed->isOpaque());

    struct Case {
        Texture2D* tex;
        uint8_t opacity;
        SDL_BlendMode want;
    } cases[] = {{opaque, 255, SDL_BLENDMODE_NONE},
                 {opaque, 128, SDL_BLENDMODE_BLEND},
                 {holed, 255, SDL_BLENDMODE_BLEND},
                 {opaque, 255, SDL_BLENDMODE_NONE}};  // back to full opacity
    for (const Case& c : cases) {
        r->clear(Color4B(255, 0, 255, 255));
        r->drawTexture(c.tex, Rect(0, 0, 30, 12), AffineTransform::IDENTITY, Color3B::WHITE, c.opacity, false, false);
        SDL_BlendMode mode;
        SDL_GetTextureBlendMode(c.tex->getSDLTexture(r), &mode);
        EXPECT_EQ(mode, c.want) << "opacity " << int(c.opacity);
    }
    // The hole shows what was below it.
    r->clear(Color4B(255, 0, 255, 255));
    r->drawTexture(holed, Rect(0, 0, 30, 12), AffineTransform::IDENTITY, Color3B::WHITE, 255, false, false);
    const Pixel hole = pixelAt(backend.surface(), 14, kH - 12 + 5);
    EXPECT_EQ(hole.r, 255);
    EXPECT_EQ(hole.b, 255);
}

TEST(Renderer, TheClearIsSkippedOnlyUnderAnOpaqueCoverOfTheWholeWindow) {
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Texture2D* opaque = markedTexture();
    Texture2D* holed = markedTexture(true);
    opaque->retain();
    holed->retain();

    struct Case {
        const char* what;
        Texture2D* first;  // null: nothing drawn
        uint8_t opacity;
        float scale;  // of the window-size sprite
    } cases[] = {
        {"nothing drawn", nullptr, 255, 1},
        {"sprite with a hole", holed, 255, 1},
        {"half opaque sprite", opaque, 128, 1},
        {"opaque sprite short of the window", opaque, 255, 0.9f},
        {"opaque sprite over the window", opaque, 255, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_FillRect(backend.surface(), nullptr, SDL_MapRGBA(backend.surface()->format, 255, 0, 255, 255));
        r->beginFrame(Color4B(0, 0, 0, 255));
        if (c.first) {
            Sprite* s = windowSprite(c.first);
            s->setScale(s->getScaleX() * c.scale, s->getScaleY() * c.scale);
            s->setOpacity(c.opacity);
            s->visit(r, AffineTransform::IDENTITY, 255);
        }
        r->present();
        // What the old frame (magenta) left visible.
        int magenta = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Pixel p = pixelAt(backend.surface(), x, y);
                if (p.r == 255 && p.g == 0 && p.b == 255) ++magenta;
            }
        EXPECT_EQ(magenta, 0);
    }
    opaque->release();
    holed->release();
}

}  // namespace
