// The menu's frame against its floor on this renderer. The menu is the real app, drawn
// every frame in the software renderer at 800 x 480; the floor is a plain SDL loop that
// copies, unblended and unscaled, as many pixels as the menu's quads cover (1.6 screens
// or so: the background and what lies on it), and clears nothing, as the engine clears
// nothing under its opaque background. No drawing of the same picture can be cheaper
// than moving its pixels once. Rounds interleave.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>

#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace {

constexpr int kW = 800, kH = 480;
constexpr int kRounds = 15, kFramesPerRound = 40;

std::string assetsDir() {
    const char* env = std::getenv("PLUMTALLY_ASSETS");
    return env && *env ? env : PLUMTALLY_DEFAULT_ASSETS;
}

struct Floor {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* tex = nullptr;
    double screens = 1;
    explicit Floor(double screensToCopy) : screens(screensToCopy) {
        // The menu's own background: real pixels, opaque, window-sized.
        SDL_Surface* loaded = IMG_Load((assetsDir() + "/menubg.png").c_str());
        SDL_Surface* bg = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!bg) bg = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        tex = SDL_CreateTextureFromSurface(r, bg);
        SDL_FreeSurface(bg);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
    ~Floor() {
        SDL_DestroyTexture(tex);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(target);
    }
    void frames() {
        const int whole = int(screens);
        const int restRows = int(std::lround((screens - whole) * kH));
        for (int f = 0; f < kFramesPerRound; ++f) {
            for (int i = 0; i < whole; ++i) SDL_RenderCopy(r, tex, nullptr, nullptr);
            if (restRows > 0) {
                const SDL_Rect part{0, 0, kW, restRows};
                SDL_RenderCopy(r, tex, &part, &part);
            }
            SDL_RenderPresent(r);
        }
    }
};

}  // namespace

int main() {
    eng::DriverOptions opt;
    opt.assetsDir = assetsDir();
    opt.drawEveryFrame = true;
    std::unique_ptr<eng::Driver> app = bench::startAppToMenu(opt, true, 10);
    app->advance(2);  // the title has landed, the menu's own animations run on
    if (app->screenName() != "MenuSence") {
        std::fprintf(stderr, "menu_frame: the app is on %s, not the menu\n", app->screenName().c_str());
        return 1;
    }
    // What one of the menu's frames covers, averaged over its animation.
    double covered = 0;
    for (int f = 0; f < kFramesPerRound; ++f) {
        app->frame();
        covered += eng::Director::getInstance()->getRenderer()->drawnPixels();
    }
    const double screens = covered / kFramesPerRound / (kW * kH);
    Floor floor(screens);
    auto t = bench::interleave(kRounds, {{nullptr,
                                          [&] {
                                              for (int f = 0; f < kFramesPerRound; ++f) app->frame();
                                          }},
                                         {nullptr, [&] { floor.frames(); }}});
    const double perFrameMs = 1000.0 / kFramesPerRound;
    bench::printFigure("menu_frame_screens_drawn", screens, "screens", 2);
    bench::printSpread("menu_frame_ms", t[0], "ms", perFrameMs);
    bench::printSpread("menu_frame_floor_ms", t[1], "ms", perFrameMs);
    bench::printSpread("menu_frame_floor_ratio", bench::ratios(t[0], t[1]), "x");
    return 0;
}
