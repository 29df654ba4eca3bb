// Textures and the texture cache. Image files are decoded to RGBA pixels (SDL_image),
// possibly on the cache's decoder threads; the renderer texture is made on the main thread.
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

class Texture2D : public Ref {
public:
    // Takes ownership of an RGBA32 surface (may be null for an empty texture).
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& key);
    ~Texture2D() override;
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::string& getKey() const { return key_; }
    void setAntiAliasTexParameters();  // smooth (linear) sampling, the default
    void setAliasTexParameters();      // pixel (nearest) sampling
    bool isAntiAlias() const { return antiAlias_; }
    // Renderer-side texture, created lazily on the main thread.
    SDL_Texture* getSDLTexture(Renderer* renderer);
    SDL_Surface* getSurface() const { return surface_; }
    // For render textures: wrap an existing renderer target texture.
    static Texture2D* createWithSDLTexture(SDL_Texture* texture, int w, int h, const std::string& key);

private:
    Texture2D() = default;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureOwner_ = nullptr;  // the renderer texture_ belongs to
    bool ownsTexture_ = true;
    int width_ = 0, height_ = 0;
    bool antiAlias_ = true;
    std::string key_;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    // Synchronous load; null when the file is missing or unreadable (logged once).
    Texture2D* addImage(const std::string& file);
    // Decodes off the main thread; the callback runs on the main thread exactly once per
    // call, in the order of the calls, with null when the file failed, also for duplicate
    // or already-cached files.
    void addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    size_t getTextureCount() const;
    void waitForAsyncIdle();  // for tests/benchmarks: blocks until every request is decoded and posted
    void shutdown();          // stops the decoder threads, dropping pending requests

private:
    TextureCache();
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace eng
