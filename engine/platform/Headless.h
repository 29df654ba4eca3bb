// The headless backend: a software renderer drawing into an RGBA surface, the virtual
// clock and the virtual audio player. The driver runs the app on it.
#pragma once
#include <memory>

#include "engine/core/Clock.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class Renderer;

class HeadlessBackend {
public:
    // width x height points, drawn at `contentScale` pixels per point.
    HeadlessBackend(int width, int height, double epochStart, float contentScale = 1);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;
    VirtualClock* clock() const { return clock_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    SDL_Surface* surface() const { return surface_; }

private:
    std::shared_ptr<VirtualClock> clock_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace eng
