// Draws textured quads onto the window or, headless, onto a software-rendered surface;
// also the target for render textures. Turned or skewed quads go through
// SDL_RenderGeometry (any affine transform, per-vertex opacity); unturned ones, scaled or
// mirrored, are copied as rectangles, which is exact texel for texel everywhere.
#pragma once
#include <string>

#include "engine/core/Types.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Texture2D;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* sdl, Size windowSize);
    SDL_Renderer* getSDLRenderer() const { return sdl_; }
    const Size& getWindowSize() const { return windowSize_; }
    void clear(const Color4B& color);
    // Quad of `rect` (pixels, top-left origin in the texture) drawn with size
    // (rect.w, rect.h) in node space, transformed by nodeToWorld (y up).
    void drawTexture(Texture2D* texture, const Rect& rect, const AffineTransform& nodeToWorld,
                     const Color3B& color, uint8_t opacity, bool flipX, bool flipY);
    void drawSolidRect(const Rect& rectInNode, const AffineTransform& nodeToWorld, const Color4B& color,
                       uint8_t opacity);
    // Redirects drawing to a target texture of the given pixel height (y flipped for it).
    void pushTarget(SDL_Texture* target, Size targetSize);
    void popTarget();
    void present();
    // Reads the current target (window or surface) into a PNG file.
    bool saveScreenshot(const std::string& path);

private:
    SDL_Renderer* sdl_;
    Size windowSize_;
    struct TargetFrame { SDL_Texture* texture; Size size; };
    TargetFrame targets_[8];
    int targetDepth_ = 0;
};

}  // namespace eng
