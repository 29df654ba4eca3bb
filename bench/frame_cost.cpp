// Frame cost: 1,000 sprites with running actions, updated and drawn by the engine in the
// software renderer at 800 x 480, against a plain SDL loop that draws the same 1,000
// textured quads with SDL_RenderGeometry and moves them with bare arithmetic, and the
// same plain loop copying the quads as rectangles (what the engine does for quads that
// are not turned).
#include <SDL.h>

#include <cmath>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture.h"
#include "engine/platform/Headless.h"

using namespace eng;

namespace {

constexpr int kSprites = 1000;
constexpr int kW = 800, kH = 480, kTex = 32;
constexpr float kDt = 0.025f;

SDL_Surface* makeTextureSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kTex, kTex, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < kTex; ++y)
        for (int x = 0; x < kTex; ++x) {
            // A disc with transparent corners, as most of the game's art is.
            float dx = x - kTex / 2 + 0.5f, dy = y - kTex / 2 + 0.5f;
            bool in = dx * dx + dy * dy < (kTex / 2) * (kTex / 2);
            px[y * (s->pitch / 4) + x] = in ? SDL_MapRGBA(s->format, 255, 60 + x * 6, 40 + y * 6, 255) : 0;
        }
    return s;
}

// Where sprite i starts and how it moves: the same figures for both loops.
Vec2 startOf(int i) { return Vec2(float(20 + (i * 37) % (kW - 40)), float(20 + (i * 53) % (kH - 40))); }
Vec2 deltaOf(int i) { return Vec2(float((i % 7) - 3) * 20, float((i % 5) - 2) * 20); }
float periodOf(int i) { return 0.5f + float(i % 4) * 0.25f; }

void BM_EngineFrame(benchmark::State& state) {
    HeadlessBackend backend(kW, kH, 0);
    Director* d = Director::getInstance();
    d->setDrawEnabled(true);
    Texture2D* tex = Texture2D::createWithSurface(makeTextureSurface(), "bench-disc");
    tex->retain();
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(startOf(i));
        auto* there = MoveBy::create(periodOf(i), deltaOf(i));
        s->runAction(RepeatForever::create(Sequence::create(there, there->reverse())));
        scene->addChild(s);
    }
    d->runWithScene(scene);
    d->mainLoop(kDt);  // first frame makes the renderer texture
    for (auto _ : state) d->mainLoop(kDt);
    d->reset();
    tex->release();
}

template <bool kCopy>
void plainFrames(benchmark::State& state) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* src = makeTextureSurface();
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r, src);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // the engine's default sampling
    SDL_FreeSurface(src);
    std::vector<Vec2> pos(kSprites);
    std::vector<float> phase(kSprites, 0);
    for (int i = 0; i < kSprites; ++i) pos[i] = startOf(i);
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < kSprites; ++i) {
            // Back and forth along the same path as the engine's move actions.
            phase[i] += kDt;
            float p = periodOf(i), t = std::fmod(phase[i], 2 * p);
            float k = t < p ? t / p : 2 - t / p;
            Vec2 at = startOf(i) + deltaOf(i) * k;
            const float x0 = at.x - kTex / 2, y0 = kH - (at.y + kTex / 2);
            const SDL_Color c{255, 255, 255, 255};
            if constexpr (kCopy) {
                const SDL_FRect dst{x0, y0, float(kTex), float(kTex)};
                SDL_RenderCopyF(r, tex, nullptr, &dst);
            } else {
                SDL_Vertex v[4] = {{{x0, y0}, c, {0, 0}},
                                   {{x0 + kTex, y0}, c, {1, 0}},
                                   {{x0, y0 + kTex}, c, {0, 1}},
                                   {{x0 + kTex, y0 + kTex}, c, {1, 1}}};
                SDL_RenderGeometry(r, tex, v, 4, indices, 6);
            }
        }
        SDL_RenderPresent(r);
    }
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}

void BM_PlainSdlFrame(benchmark::State& state) { plainFrames<false>(state); }
void BM_PlainSdlCopyFrame(benchmark::State& state) { plainFrames<true>(state); }

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSdlCopyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    const double engine = reporter.time("BM_EngineFrame"), plain = reporter.time("BM_PlainSdlFrame");
    const double copy = reporter.time("BM_PlainSdlCopyFrame");
    bench::printFigure("frame_cost_engine_ms", engine, "ms");
    bench::printFigure("frame_cost_plain_ms", plain, "ms");
    bench::printRatio("frame_cost_ratio", engine, plain);
    bench::printFigure("frame_cost_plain_copy_ms", copy, "ms");
    bench::printRatio("frame_cost_ratio_copy", engine, copy);
    return 0;
}
