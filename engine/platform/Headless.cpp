/*
 * Builds an engine backend with no window: SDL's software renderer draws into a memory surface,
 * and the Director is given that renderer and a virtual clock. The destructor detaches the
 * renderer from the Director before freeing it.
 */
#include "engine/platform/Headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

HeadlessBackend::HeadlessBackend(int width, int height, double epochStart, float contentScale)
    : clock_(std::make_shared<VirtualClock>(epochStart)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!TTF_WasInit()) TTF_Init();
    AudioEngine::useVirtualPlayer(true);
    // The surface is in pixels while the Director's window size stays in points: 800 x 480 at
    // scale 2 gives 1600 x 960.
    const int pw = int(std::lround(width * contentScale)), ph = int(std::lround(height * contentScale));
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = std::make_unique<Renderer>(sdl_, Size(float(pw), float(ph)), surface_);
    Director* d = Director::getInstance();
    d->setClock(clock_);
    d->setRenderer(renderer_.get());
    d->setWinSize(Size(float(width), float(height)));
    d->setContentScale(contentScale);
}

HeadlessBackend::~HeadlessBackend() {
    Director* d = Director::getInstance();
    // Another backend may have installed its renderer since; its settings are then left alone.
    if (d->getRenderer() == renderer_.get()) {
        d->setRenderer(nullptr);
        d->setContentScale(1);
    }
    // Workers still sleeping on this clock are released rather than left hanging.
    clock_->wakeAll();
    // Users go before what they use: the engine's renderer, then SDL's, then the surface it draws
    // into.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace eng
