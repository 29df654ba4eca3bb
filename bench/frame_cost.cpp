// Frame cost: 1,000 moving sprites updated and drawn by the engine in the software
// renderer at 800 x 480, against the plain SDL program an expert would write for the same
// picture on SDL's fastest software path: bare arithmetic for the motion, the picture as
// an RLE-encoded surface (SDL_SetSurfaceRLE, so its clear runs are skipped and its opaque
// runs copied) blitted with SDL_BlitSurface, the scaled-up sprites stretched once into an
// RLE surface of their size (the engine keeps such copies too), and SDL_RenderCopyExF,
// with the engine's linear sampling, for the turned ones. Two scenes: every sprite
// upright, and a quarter of them turning with a fifth scaled up. Engine and baseline
// rounds interleave; the ratios are medians of the per-round ratios.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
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
constexpr int kRounds = 15, kFramesPerRound = 40;
constexpr float kTurnDegreesPerSecond = 90;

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

// Where sprite i starts, how it moves, whether it turns and its scale: the same for both.
Vec2 startOf(int i) { return Vec2(float(20 + (i * 37) % (kW - 40)), float(20 + (i * 53) % (kH - 40))); }
Vec2 deltaOf(int i) { return Vec2(float((i % 7) - 3) * 20, float((i % 5) - 2) * 20); }
float periodOf(int i) { return 0.5f + float(i % 4) * 0.25f; }
bool turns(bool mixed, int i) { return mixed && i % 4 == 1; }
float scaleOf(bool mixed, int i) { return mixed && i % 5 == 0 ? 1.5f : 1.0f; }

struct EngineScene {
    HeadlessBackend backend{kW, kH, 0};
    Texture2D* tex = nullptr;
    EngineScene() {
        Director::getInstance()->setDrawEnabled(true);
        tex = Texture2D::createWithSurface(makeTextureSurface(), "bench-disc");
        tex->retain();
    }
    ~EngineScene() {
        Director::getInstance()->reset();
        tex->release();
    }
    // A fresh scene each round, so every round starts from the same positions.
    void build(bool mixed) {
        Director* d = Director::getInstance();
        Scene* scene = Scene::create();
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::createWithTexture(tex);
            s->setPosition(startOf(i));
            s->setScale(scaleOf(mixed, i));
            auto* there = MoveBy::create(periodOf(i), deltaOf(i));
            s->runAction(RepeatForever::create(Sequence::create(there, there->reverse())));
            if (turns(mixed, i)) s->runAction(RepeatForever::create(RotateBy::create(1.0f, kTurnDegreesPerSecond)));
            scene->addChild(s);
        }
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        d->mainLoop(0);  // swaps the scene in and makes the renderer texture
    }
    void frames() {
        for (int f = 0; f < kFramesPerRound; ++f) Director::getInstance()->mainLoop(kDt);
    }
};

struct PlainScene {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = nullptr;         // for the turned sprites
    SDL_Surface* picture = nullptr;     // RLE, 1:1
    SDL_Surface* stretched = nullptr;   // RLE, the scaled-up size, made once
    std::vector<float> phase = std::vector<float>(kSprites, 0);
    bool mixed = false;
    PlainScene() {
        SDL_Surface* src = makeTextureSurface();
        tex = SDL_CreateTextureFromSurface(r, src);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // the engine's default sampling
        const int big = int(kTex * scaleOf(true, 0));
        stretched = SDL_CreateRGBSurfaceWithFormat(0, big, big, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SoftStretchLinear(src, nullptr, stretched, nullptr);
        picture = src;
        for (SDL_Surface* s : {picture, stretched}) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(s, 1);
        }
    }
    ~PlainScene() {
        SDL_FreeSurface(picture);
        SDL_FreeSurface(stretched);
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    void build(bool mixedScene) {
        mixed = mixedScene;
        std::fill(phase.begin(), phase.end(), 0.0f);
    }
    void frames() {
        for (int f = 0; f < kFramesPerRound; ++f) {
            SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, 0, 0, 0, 255));
            bool queued = false;
            for (int i = 0; i < kSprites; ++i) {
                // Back and forth along the same path as the engine's move actions.
                phase[i] += kDt;
                const float p = periodOf(i), t = std::fmod(phase[i], 2 * p);
                const float k = t < p ? t / p : 2 - t / p;
                const Vec2 at = startOf(i) + deltaOf(i) * k;
                const float side = kTex * scaleOf(mixed, i);
                const SDL_FRect dst{at.x - side / 2, kH - (at.y + side / 2), side, side};
                if (turns(mixed, i)) {
                    SDL_RenderCopyExF(r, tex, nullptr, &dst, std::fmod(phase[i] * kTurnDegreesPerSecond, 360.0f),
                                      nullptr, SDL_FLIP_NONE);
                    queued = true;
                    continue;
                }
                if (queued) SDL_RenderFlush(r), queued = false;  // keeps the order of the quads
                SDL_Rect at1{int(dst.x), int(dst.y), 0, 0};       // SDL truncates as the engine does
                SDL_BlitSurface(side == kTex ? picture : stretched, nullptr, target, &at1);
            }
            SDL_RenderPresent(r);
        }
    }
};

}  // namespace

int main() {
    EngineScene engine;
    PlainScene plain;
    for (bool mixed : {false, true}) {
        auto t = bench::interleave(kRounds, {{[&] { engine.build(mixed); }, [&] { engine.frames(); }},
                                             {[&] { plain.build(mixed); }, [&] { plain.frames(); }}});
        const char* name = mixed ? "sprites_turning" : "sprites_upright";
        const double perFrameMs = 1000.0 / kFramesPerRound;
        bench::printSpread(std::string(name) + "_engine_ms", t[0], "ms", perFrameMs);
        bench::printSpread(std::string(name) + "_plain_ms", t[1], "ms", perFrameMs);
        bench::printSpread(std::string(name) + "_ratio", bench::ratios(t[0], t[1]), "x");
    }
    return 0;
}
