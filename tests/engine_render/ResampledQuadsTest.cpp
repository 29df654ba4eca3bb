// On the software target the renderer resamples scaled, mirrored and turned quads itself.
// Each such quad must land where SDL's own calls put it, the ones the renderer made before
// (SDL_RenderCopyExF for rectangles and uniform turns, SDL_RenderGeometry for the rest),
// blend and tint as SDL does, and stay inside a clip rectangle.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "PixelProbes.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"

using namespace eng;

namespace {

constexpr int kW = 160, kH = 120, kTexW = 32, kTexH = 16;

// Clear around a green body with a red block at its right end, a blue block at its top
// left and a half-clear band between them, so a wrong place, turn, mirror or blend shows.
SDL_Surface* markedPixels() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTexW, kTexH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    SDL_Rect body{2, 2, 28, 12}, red{22, 2, 8, 12}, blue{2, 2, 8, 4}, band{12, 2, 4, 12};
    SDL_FillRect(s, &body, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &blue, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    SDL_FillRect(s, &band, SDL_MapRGBA(s->format, 255, 255, 0, 128));
    return s;
}

using namespace probes;

const Color4B kBackground(40, 40, 90, 255);

struct Quad {
    const char* name;
    float degrees, scaleX, scaleY;
    bool flipX, flipY;
    uint8_t opacity;
    Color3B color;
    // SDL's geometry samples the nearest texel, fills edge pixels whole and wanders
    // further from the exact place: its quads are compared by place and size only.
    double tolerance = 0.75;
    double meanDifference = 12;
};

void PrintTo(const Quad& q, std::ostream* os) { *os << q.name; }

// The same quad through SDL's own calls, as a program without the engine would draw it.
void drawWithSdl(SDL_Renderer* r, SDL_Texture* tex, const AffineTransform& m, const Quad& q) {
    SDL_SetTextureColorMod(tex, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(tex, q.opacity);
    const float w = kTexW, h = kTexH;
    const bool upright = q.degrees == 0, uniform = std::fabs(q.scaleX) == std::fabs(q.scaleY);
    if (upright || uniform) {
        const float sx = std::fabs(q.scaleX), sy = std::fabs(q.scaleY);
        const Vec2 centre = m.apply(Vec2(w / 2, h / 2));
        const SDL_FRect dst{centre.x - sx * w / 2, kH - centre.y - sy * h / 2, sx * w, sy * h};
        int flip = SDL_FLIP_NONE;
        if (q.flipX != (q.scaleX < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (q.flipY != (q.scaleY < 0)) flip |= SDL_FLIP_VERTICAL;
        SDL_RenderCopyExF(r, tex, nullptr, &dst, q.degrees, nullptr, SDL_RendererFlip(flip));
        return;
    }
    const SDL_Color c{q.color.r, q.color.g, q.color.b, q.opacity};
    auto vert = [&](float x, float y, float u, float v) {
        const Vec2 p = m.apply(Vec2(x, y));
        return SDL_Vertex{SDL_FPoint{p.x, kH - p.y}, c, SDL_FPoint{u, v}};
    };
    const float u0 = q.flipX ? 1 : 0, u1 = 1 - u0, v0 = q.flipY ? 1 : 0, v1 = 1 - v0;
    const SDL_Vertex verts[4] = {vert(0, h, u0, v0), vert(w, h, u1, v0), vert(0, 0, u0, v1), vert(w, 0, u1, v1)};
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(r, tex, verts, 4, indices, 6);
}

Sprite* spriteFor(Texture2D* tex, const Quad& q) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(80.3f, 60.6f);
    s->setAnchorPoint(Vec2(0.3f, 0.6f));  // off centre: the turn is about the anchor
    s->setRotation(q.degrees);
    s->setScale(q.scaleX, q.scaleY);
    s->setFlippedX(q.flipX);
    s->setFlippedY(q.flipY);
    s->setOpacity(q.opacity);
    s->setColor(q.color);
    return s;
}

class ResampledQuads : public ::testing::TestWithParam<Quad> {};

TEST_P(ResampledQuads, LandAndBlendWhereSdlDrawsThem) {
    const Quad& q = GetParam();
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Texture2D* tex = Texture2D::createWithSurface(markedPixels(), "marked");
    tex->retain();
    Sprite* sprite = spriteFor(tex, q);
    sprite->retain();
    r->clear(kBackground);
    sprite->visit(r, AffineTransform::IDENTITY, 255);
    r->present();

    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(plain);
    SDL_Surface* pixels = markedPixels();
    SDL_Texture* plainTex = SDL_CreateTextureFromSurface(sdl, pixels);
    SDL_FreeSurface(pixels);
    SDL_SetTextureBlendMode(plainTex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(plainTex, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(sdl, kBackground.r, kBackground.g, kBackground.b, 255);
    SDL_RenderClear(sdl);
    drawWithSdl(sdl, plainTex, sprite->getNodeToWorldTransform(), q);
    SDL_RenderPresent(sdl);

    SDL_Surface* ours = backend.surface();
    const Blob red = blobOf(ours, isRed), blue = blobOf(ours, isBlue);
    const Blob redSdl = blobOf(plain, isRed), blueSdl = blobOf(plain, isBlue);
    // Where the pictures differ at all, it is by a blended edge, not by a moved block.
    double diff = 0;
    int covered = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Pixel a = pixelAt(ours, x, y), b = pixelAt(plain, x, y);
            diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (b.r != kBackground.r || b.g != kBackground.g || b.b != kBackground.b) ++covered;
        }
    SDL_DestroyTexture(plainTex);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(plain);
    sprite->release();
    tex->release();

    ASSERT_GT(redSdl.count, 20);
    EXPECT_NEAR(red.count, redSdl.count, redSdl.count * 0.25);
    EXPECT_NEAR(red.x, redSdl.x, q.tolerance);
    EXPECT_NEAR(red.y, redSdl.y, q.tolerance);
    EXPECT_NEAR(blue.x, blueSdl.x, q.tolerance);
    EXPECT_NEAR(blue.y, blueSdl.y, q.tolerance);
    EXPECT_LT(diff / (3.0 * covered), q.meanDifference) << "mean difference per channel over the quad";
}

const Color3B kWhite(255, 255, 255);
const Quad kQuads[] = {
    {"PlainCopy", 0, 1, 1, false, false, 255, kWhite},
    {"ScaledUp", 0, 1.5f, 1.5f, false, false, 255, kWhite},
    {"ShrunkAndMirrored", 0, -0.7f, 0.7f, false, false, 255, kWhite},
    {"StretchedFlippedY", 0, 2.0f, 1.3f, false, true, 255, kWhite},
    {"Turned30", 30, 1.5f, 1.5f, false, false, 255, kWhite},
    {"Turned135Small", 135, 0.8f, 0.8f, false, false, 255, kWhite},
    {"TurnedFlippedX", 70, 1.3f, 1.3f, true, false, 255, kWhite},
    {"TurnedMirroredByScale", 200, 1.5f, -1.5f, false, false, 255, kWhite},
    {"TurnedTranslucentTinted", 20, 1.2f, 1.2f, false, false, 220, Color3B(255, 200, 160)},
    {"TurnedUnequalScale", 40, 1.6f, 0.9f, false, false, 255, kWhite, 2.0, 48},
};

INSTANTIATE_TEST_SUITE_P(Renderer, ResampledQuads, ::testing::ValuesIn(kQuads),
                         [](const ::testing::TestParamInfo<Quad>& info) { return std::string(info.param.name); });

TEST(Renderer, ResampledQuadsStayInsideTheClipRectangle) {
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Texture2D* tex = Texture2D::createWithSurface(markedPixels(), "marked");
    tex->retain();
    const SDL_Rect clip{20, 10, 60, 50};
    struct Case {
        float degrees, scale;
        int atLeastInside;  // drawn pixels the clip must keep
    } cases[] = {{0, 6, clip.w * clip.h / 2}, {25, 6, clip.w * clip.h / 2}, {0, 1, 60}};  // the last a plain copy
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees, scale " << c.scale);
        Sprite* s = spriteFor(tex, {"clipped", c.degrees, c.scale, c.scale, false, false, 255, kWhite});
        s->setAnchorPoint(Vec2(0.5f, 0.5f));  // at 1:1 it straddles the clip's right and bottom edges
        r->clear(kBackground);
        SDL_RenderSetClipRect(r->getSDLRenderer(), &clip);
        s->visit(r, AffineTransform::IDENTITY, 255);
        SDL_RenderSetClipRect(r->getSDLRenderer(), nullptr);
        r->present();
        int inside = 0, outside = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Pixel p = pixelAt(backend.surface(), x, y);
                const bool drawn = p.r != kBackground.r || p.g != kBackground.g || p.b != kBackground.b;
                const bool in = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                (in ? inside : outside) += drawn;
            }
        EXPECT_GT(inside, c.atLeastInside);
        EXPECT_EQ(outside, 0);
    }
    tex->release();
}

}  // namespace

namespace {

// One frame of a scene holding just `sprite`, as the director draws it.
void frameOf(Renderer* r, Node* root) {
    r->beginFrame(kBackground);
    root->visit(r, AffineTransform::IDENTITY, 255);
    r->present();
}

TEST(Renderer, AScaleHeldSteadyIsResampledOnceAndItsCopyGoesWithTheScaleOrTheTexture) {
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Texture2D* tex = Texture2D::createWithSurface(markedPixels(), "marked");
    tex->retain();
    Node* root = Node::create();
    root->retain();
    Sprite* s = spriteFor(tex, {"steady", 0, 1.7f, 1.7f, false, false, 200, Color3B(255, 220, 200)});
    root->addChild(s);
    const size_t copyBytes = size_t(int(kTexW * 1.7f)) * int(kTexH * 1.7f) * 4;

    frameOf(r, root);  // once: drawn straight, nothing kept
    EXPECT_EQ(r->scaledCopyBytes(), 0u);
    SDL_Surface* direct = SDL_DuplicateSurface(backend.surface());
    frameOf(r, root);  // again at the same size: from a copy, the same picture
    EXPECT_EQ(r->scaledCopyBytes(), copyBytes);
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Pixel a = pixelAt(direct, x, y), b = pixelAt(backend.surface(), x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    SDL_FreeSurface(direct);
    EXPECT_LE(worst, 2);

    s->setScale(2.2f);  // a new size: the old copy is let go within two frames
    for (int f = 0; f < 4; ++f) frameOf(r, root);
    EXPECT_EQ(r->scaledCopyBytes(), size_t(int(kTexW * 2.2f)) * int(kTexH * 2.2f) * 4);

    root->removeAllChildren();  // the last holder of the texture lets it go, and its copy
    AutoreleasePool::getInstance()->clear();
    tex->release();
    EXPECT_EQ(r->scaledCopyBytes(), 0u);
    root->release();
}

TEST(Renderer, ScaledCopiesStayWithinTheirBudget) {
    HeadlessBackend backend(kW, kH, 0);
    Renderer* r = backend.renderer();
    Node* root = Node::create();
    root->retain();
    // Forty steady quads of 220 x 220 would take 7.7 MB as copies.
    for (int i = 0; i < 40; ++i) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, uint8_t(i * 6), 90, 200, 160));
        Sprite* s = Sprite::createWithTexture(Texture2D::createWithSurface(pixels, "square" + std::to_string(i)));
        s->setPosition(float(i * 4), 60);
        s->setScale(1.1f);
        root->addChild(s);
    }
    for (int f = 0; f < 4; ++f) frameOf(r, root);
    EXPECT_GT(r->scaledCopyBytes(), 0u);
    EXPECT_LE(r->scaledCopyBytes(), Renderer::kScaledCopyBudget);
    root->release();
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(r->scaledCopyBytes(), 0u);
}

}  // namespace
