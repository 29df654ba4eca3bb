// Draws textured quads onto the window or, headless, onto a software-rendered surface;
// also the target for render textures. Each quad takes the cheapest path that draws it
// exactly: unturned ones (scaled or mirrored) are copied as rectangles, turned ones of
// uniform scale are copied turned, and only skewed quads or turned quads of unequal scale
// go through SDL_RenderGeometry. Textures without a transparent pixel are drawn unblended
// while their opacity is full. On a software-rendered surface every quad that is not a
// plain 1:1 copy is resampled by the engine itself straight into the surface (SoftBlit.h):
// SDL would resample it into new surfaces once or twice per frame before blending. Plain
// copies that blend are the engine's too; only unblended ones stay with SDL's copy.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SoftBlit.h"
#include "engine/core/Types.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Texture2D;

// A quad as a plain SDL program would draw it: SDL_RenderCopyExF of `src` into `dst`
// turned `angle` degrees with `flip`, or, for `geometry`, SDL_RenderGeometry of `verts`
// (x, y, u, v each); with colour and opacity modulation, blended unless `opaque`. A call
// without a texture is a solid quad (`geometry`) or the frame's clear. For replaying
// what the engine drew.
struct DrawCall {
    const Texture2D* texture = nullptr;
    int src[4] = {0, 0, 0, 0};
    float dst[4] = {0, 0, 0, 0};
    double angle = 0;
    int flip = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool opaque = false, geometry = false;
    float verts[4][4] = {};
};

class Renderer {
public:
    // `softwareTarget`: the surface a software renderer draws into, when the caller has it;
    // quads are then resampled into it directly.
    explicit Renderer(SDL_Renderer* sdl, Size windowSize, SDL_Surface* softwareTarget = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    SDL_Renderer* getSDLRenderer() const { return sdl_; }
    const Size& getWindowSize() const { return windowSize_; }
    void clear(const Color4B& color);
    // Starts a frame that must begin as `color`. The clear is put off until something is
    // drawn that does not cover the whole window with opaque pixels, so a frame whose
    // first quad is an opaque full-window background skips it.
    void beginFrame(const Color4B& color);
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
    // What present() does after the frame is finished, in place of SDL's present: a
    // window drawn on a canvas of its own puts the canvas on the window.
    void setPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }
    const std::function<void()>& presenter() const { return presenter_; }
    // Hears every quad drawn on the window (not on render targets) and every clear.
    void setDrawCallRecorder(std::function<void(const DrawCall&)> recorder) { recorder_ = std::move(recorder); }
    // The renderer-side copy of an image's pixels. Drawing straight into a software target
    // needs to read them back, so there the texture is made lockable (no extra copy).
    SDL_Texture* createTexture(SDL_Surface* pixels);
    // A texture going away: its scaled copies (below) go with it, in every renderer.
    static void forgetTexture(const Texture2D* texture);
    // Bytes held by scaled copies, never more than kScaledCopyBudget.
    size_t scaledCopyBytes() const { return scaledBytes_; }
    static constexpr size_t kScaledCopyBudget = 2u << 20;
    // Pixels covered by quads since the last beginFrame (destination areas, clipped).
    double drawnPixels() const { return drawnPixels_; }
    // Reads the current target (window or surface) into a PNG file.
    bool saveScreenshot(const std::string& path);

private:
    void flushClear();
    // Resamples the quad into the software target; false when it cannot (then SDL draws).
    // A scaled quad drawn at the same whole-pixel size in consecutive frames (a title, a
    // label, a resting button) is resampled once into a copy of that size, which is then
    // blitted 1:1 like any plain quad; a copy not drawn for two frames is let go.
    bool drawScaledCopy(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_Rect& dst, bool flipH,
                        bool flipV, const double map[6], const Color3B& color, uint8_t opacity);
    // A plain copy at (x, y) blended by the engine; false when SDL must draw it (a texture
    // that is not read back, tint, or nothing to blend: SDL's unblended copy is a memcpy).
    // `spans`: the copy's runs when the caller keeps them; else they are found once per
    // texture and rectangle and kept until the texture goes.
    bool copyDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, int x, int y, const Color3B& color,
                    uint8_t opacity, const softblit::Spans* spans = nullptr);
    // What a direct draw reads and writes: the target, its clip and the source's pixels,
    // locked (the caller unlocks `tex`) after SDL's queue has been flushed.
    struct Direct {
        softblit::Pixels target, source;
        softblit::Clip clip;
    };
    bool openDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, Direct& direct);
    // The software target's writable rectangle [x0, y0, x1, y1): the clip, if one is set.
    void clipOfTarget(int clip[4]) const;
    // The pixels of `src` in `tex`, locked; false when they cannot be read.
    bool lockSource(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, void*& pixels, int& pitch);
    // `map` takes texel (u, v) of `src` (y down) to the target (y down), as softblit::Map.
    bool drawDirect(Texture2D* texture, SDL_Texture* tex, const SDL_Rect& src, const double map[6],
                    const Color3B& color, uint8_t opacity);
    float targetHeight() const;
    SDL_Renderer* sdl_;
    SDL_Surface* softwareTarget_ = nullptr;
    std::function<void()> presenter_;
    std::function<void(const DrawCall&)> recorder_;
    void record(Texture2D* texture, const SDL_Rect& src, const float dst[4], double angle, int flip,
                const Color3B& color, uint8_t opacity, const void* verts = nullptr);
    struct ScaledCopy {
        const Texture2D* texture;
        SDL_Texture* source;
        int srcX, srcY, srcW, srcH;
        int w, h;
        bool flipH, flipV;
        SDL_Texture* copy;  // null until the quad is drawn at this size a second frame
        unsigned long lastFrame;
        softblit::Spans spans = {};  // of the copy
    };
    struct SpansOf {
        const Texture2D* texture;
        SDL_Texture* source;
        int x, y, w, h;
        softblit::Spans spans;
    };
    std::vector<SpansOf> spans_;
    std::vector<ScaledCopy> scaled_;
    size_t scaledBytes_ = 0;
    unsigned long frame_ = 0;
    bool clearPending_ = false;
    Color4B clearColor_;
    double drawnPixels_ = 0;
    Size windowSize_;
    struct TargetFrame { SDL_Texture* texture; Size size; };
    TargetFrame targets_[8];
    int targetDepth_ = 0;
};

}  // namespace eng
