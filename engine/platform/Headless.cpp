/*
 * Builds an off-screen stage for the Director: a surface, a software renderer drawing into it, a
 * virtual clock and the virtual audio player. The destructor takes it down again.
 */
#include "engine/platform/Headless.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

HeadlessBackend::HeadlessBackend(int width, int height, double epochStart)
    : clock_(std::make_shared<VirtualClock>(epochStart)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!TTF_WasInit()) TTF_Init();
    AudioEngine::useVirtualPlayer(true);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = std::make_unique<Renderer>(sdl_, Size(float(width), float(height)), surface_);
    Director* d = Director::getInstance();
    d->setClock(clock_);
    d->setRenderer(renderer_.get());
    d->setWinSize(Size(float(width), float(height)));
}

HeadlessBackend::~HeadlessBackend() {
    Director* d = Director::getInstance();
    // The Director holds a plain pointer, so it is cleared before the Renderer goes, but only if
    // no other backend has replaced it.
    if (d->getRenderer() == renderer_.get()) d->setRenderer(nullptr);
    // Workers still sleeping on this clock are released rather than left hanging.
    clock_->wakeAll();
    // Users go before what they use: Renderer, then SDL renderer, then the surface it draws into.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace eng
