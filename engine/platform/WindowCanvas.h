// A window drawn in software: the engine draws the picture at its logical size into a
// canvas of its own pixel format (so its resampler and blenders run on it), and each
// present puts the canvas on the window surface, converted in one pass at 1:1 and
// resampled once when the window is larger or smaller, letterboxed to keep the aspect.
#pragma once
#include <SDL.h>

#include "engine/core/Types.h"

namespace eng {

class WindowCanvas {
public:
    WindowCanvas(SDL_Window* window, int width, int height);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    SDL_Surface* surface() const { return canvas_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Shows the canvas in the window.
    void present();
    // A point in window coordinates as a point of the picture (SDL maps these itself only
    // for a renderer of the window).
    Vec2 toPicture(int x, int y) const;

private:
    // Where the picture sits in a window surface of w x h pixels.
    SDL_Rect fit(int w, int h) const;
    SDL_Window* window_;
    SDL_Surface* canvas_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* lastSurface_ = nullptr;
    int lastW_ = 0, lastH_ = 0;
};

}  // namespace eng
