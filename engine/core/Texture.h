// Textures and the texture cache. Image files are decoded to RGBA pixels (SDL_image),
// possibly on the cache's decoder threads; the renderer texture is made on the main thread.
// Once it exists, an image file's pixels are let go (the renderer keeps its own copy) and
// decoded again from the file only if a different renderer asks for the texture.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class Renderer;

// Images beyond this size are refused from their header, before any pixel is decoded:
// a damaged or hostile file must not make the game allocate gigabytes. The largest picture
// of the pack (the contact sheet) is 2400 x 6300, the largest on a screen 1460 x 560.
constexpr int kMaxImageSide = 8192;
constexpr long long kMaxImagePixels = 8192LL * 8192;

// An image file's pixels as RGBA32, refused like the cache refuses them (over the limits
// above, unreadable: null). The caller frees the surface.
SDL_Surface* decodeImageFile(const std::string& path);

class Texture2D : public Ref {
public:
    // Takes ownership of an RGBA32 surface (may be null for an empty texture).
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& key);
    ~Texture2D() override;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // Points: the pixels over the content scale (2 for a picture of the 2x set), so a
    // sprite, its hit box and its physics body keep their size on a dense screen.
    Size getContentSize() const { return Size(float(width_) / contentScale_, float(height_) / contentScale_); }
    float getContentScale() const { return contentScale_; }
    void setContentScale(float pixelsPerPoint) { contentScale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1; }
    const std::string& getKey() const { return key_; }
    void setAntiAliasTexParameters();  // smooth (linear) sampling, the default
    void setAliasTexParameters();      // pixel (nearest) sampling
    bool isAntiAlias() const { return antiAlias_; }
    // Renderer-side texture, created lazily on the main thread.
    SDL_Texture* getSDLTexture(Renderer* renderer);
    // The same, with colour and opacity modulation and the blend mode set for one draw
    // (each only when it changes). Opaque textures at full opacity are not blended.
    SDL_Texture* getSDLTextureFor(Renderer* renderer, const Color3B& color, uint8_t opacity);
    // Decoded pixels; null once the texture of an image file exists (see above).
    SDL_Surface* getSurface() const { return surface_; }
    // No pixel of the image is transparent (found when its pixels arrived; they are
    // there before it is drawn).
    bool isOpaque() const { return opaque_; }
    // Lets the pixels and the renderer texture of an image file go; the next draw gets
    // them back from the file.
    void releasePixels();
    // A renderer is going: every texture drops the renderer-side copy it holds there.
    // SDL frees a renderer's textures with it; a copy kept past that would be drawn from
    // or destroyed after it is gone, or taken for the copy of a new renderer that happens
    // to be made at the same address.
    static void releaseCopiesOn(SDL_Renderer* renderer);
    bool hasRendererCopy() const { return texture_ != nullptr; }
    // For render textures: wrap an existing renderer target texture.
    static Texture2D* createWithSDLTexture(SDL_Texture* texture, int w, int h, const std::string& key);

private:
    friend class TextureCache;
    Texture2D() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string sourcePath_;  // the image file, for textures of the cache
    bool opaque_ = false;
    bool opaqueKnown_ = true;  // false until the pixels of a picture loaded ahead arrive
    // The decoded pixels become this texture's own.
    void takePixels(SDL_Surface* pixels);
    // Modulation and blend mode last set on texture_; -1: unknown.
    int modR_ = -1, modG_ = -1, modB_ = -1, modA_ = -1, blend_ = -1;
    // 1 + the director frame of the last cache lookup that returned it; 0: none did (a
    // scene change in the very first frame must still tell the two apart).
    unsigned long lastFetch_ = 0;
    SDL_Renderer* textureOwner_ = nullptr;  // the renderer texture_ belongs to
    bool ownsTexture_ = true;
    int width_ = 0, height_ = 0;
    float contentScale_ = 1;
    bool antiAlias_ = true;
    std::string key_;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    // Synchronous load; null when the file is missing or unreadable (logged once). A file
    // already queued for the decoders is not decoded a second time.
    Texture2D* addImage(const std::string& file);
    // Decodes off the main thread; the callback runs on the main thread exactly once per
    // call, in the order of the calls, with null when the file failed, also for duplicate
    // or already-cached files.
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback);
    // Decodes a file off the main thread for a screen that is about to load it, without a
    // report. Unlike the asynchronous loads it is not kept for later screens: once in the
    // cache it lives as if it had been loaded synchronously. Queued in order with the
    // asynchronous loads, so it is in the cache when a later request reports.
    void prefetchImage(const std::string& file);
    Texture2D* getTextureForKey(const std::string& file) const;
    // Drops every texture that only the cache holds and that no lookup returned since
    // `frame` (director frames), except images loaded asynchronously: those are the set a
    // loading screen preloaded for every scene, and they stay in the cache by name but
    // let their pixels go; a lookup queues them for the decoders again, and a draw
    // before they are back waits for them. The director calls it when a scene change is
    // complete, with the frame the change was asked for, so what the incoming scene
    // fetched while it was built stays.
    void removeUnusedTextures(unsigned long frame);
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t getTextureCount() const;
    void waitForAsyncIdle();  // for tests/benchmarks: blocks until every request is decoded and posted
    unsigned long getDecodeCount() const;  // image files decoded so far (tests)
    unsigned long getSyncDecodeCount() const;  // of which decoded by the thread that asked (tests)
    void shutdown();          // stops the decoder threads, dropping pending requests

private:
    TextureCache();
    void queue(const std::string& file, std::function<void(Texture2D*)> callback, bool keep);
    friend class Texture2D;
    // Pixels of a cached image file: a decoder's if one is at it, else decoded here.
    SDL_Surface* pixelsFor(const std::string& file, const std::string& path);
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng
