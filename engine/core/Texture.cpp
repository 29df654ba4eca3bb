#include "engine/core/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/FileUtils.h"

namespace eng {

// ---- Texture2D ---------------------------------------------------------------------------

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& key) {
    Texture2D* t = new (std::nothrow) Texture2D();
    if (!t) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    t->surface_ = surface;
    t->width_ = surface ? surface->w : 0;
    t->height_ = surface ? surface->h : 0;
    t->key_ = key;
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithSDLTexture(SDL_Texture* texture, int w, int h, const std::string& key) {
    Texture2D* t = new (std::nothrow) Texture2D();
    if (!t) return nullptr;
    t->texture_ = texture;
    t->ownsTexture_ = false;
    t->width_ = w;
    t->height_ = h;
    t->key_ = key;
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (texture_ && ownsTexture_) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
    if (!ownsTexture_) return texture_;  // a render target lives with its renderer
    if (!renderer || !renderer->getSDLRenderer()) return nullptr;
    SDL_Renderer* sdl = renderer->getSDLRenderer();
    if (texture_ && textureOwner_ == sdl) return texture_;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_ = nullptr;
    if (!surface_) return nullptr;
    texture_ = SDL_CreateTextureFromSurface(sdl, surface_);
    if (!texture_) return nullptr;
    textureOwner_ = sdl;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, antiAlias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return texture_;
}

// ---- TextureCache -------------------------------------------------------------------------

namespace {

SDL_Surface* decode(const std::string& path) {
    if (path.empty()) return nullptr;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

struct Request {
    std::string key;
    std::string path;  // resolved on the main thread; empty when the file is absent
    std::function<void(Texture2D*)> callback;
    unsigned generation;
};

}  // namespace

struct TextureCache::Impl {
    // Main thread only.
    std::unordered_map<std::string, Texture2D*> textures;

    // Shared with the loader thread.
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Request> queue;
    std::unordered_set<std::string> known;  // cached, or decoded and on its way to the cache
    bool busy = false;
    bool stopping = false;
    unsigned generation = 0;
    std::thread loader;

    std::mutex logMutex;
    std::set<std::string> logged;

    void logMissing(const std::string& file) {
        std::lock_guard<std::mutex> lock(logMutex);
        if (logged.insert(file).second) std::fprintf(stderr, "plumtally: cannot load image \"%s\"\n", file.c_str());
    }

    Texture2D* insert(const std::string& key, SDL_Surface* surface) {
        Texture2D* t = Texture2D::createWithSurface(surface, key);
        if (!t) return nullptr;
        t->retain();
        textures[key] = t;
        std::lock_guard<std::mutex> lock(mutex);
        known.insert(key);
        return t;
    }

    void loaderMain() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) break;
            Request req = std::move(queue.front());
            queue.pop_front();
            busy = true;
            // A duplicate of a file that is cached or already decoded in this queue is
            // reported without decoding it again; its completion finds it in the cache.
            bool duplicate = known.count(req.key) != 0;
            lock.unlock();
            SDL_Surface* surface = duplicate ? nullptr : decode(req.path);
            lock.lock();
            if (surface) known.insert(req.key);
            if (req.generation == generation && !stopping) {
                auto* scheduler = Director::getInstance()->getScheduler();
                auto shared = std::make_shared<Request>(std::move(req));
                scheduler->performFunctionInMainThread([this, shared, surface, duplicate] {
                    complete(*shared, surface, duplicate);
                });
            } else if (surface) {
                SDL_FreeSurface(surface);
            }
            busy = false;
            if (queue.empty()) idle.notify_all();
        }
        busy = false;
        idle.notify_all();
        lock.unlock();
        SDL_TLSCleanup();  // SDL's per-thread error text, made by a failed decode
    }

    void complete(Request& req, SDL_Surface* surface, bool duplicate) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (req.generation != generation) {  // requested by an app instance that is gone
                if (surface) SDL_FreeSurface(surface);
                return;
            }
        }
        Texture2D* tex = nullptr;
        auto it = textures.find(req.key);
        if (it != textures.end()) {
            tex = it->second;
            if (surface) SDL_FreeSurface(surface);
        } else if (surface) {
            tex = insert(req.key, surface);
        } else if (duplicate && !req.path.empty()) {
            // The first copy was removed from the cache meanwhile: load it now.
            SDL_Surface* s = decode(req.path);
            tex = s ? insert(req.key, s) : nullptr;
        }
        if (!tex) logMissing(req.key);
        if (req.callback) req.callback(tex);
    }
};

TextureCache::TextureCache() : impl_(std::make_shared<Impl>()) {}

TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (Texture2D* t = getTextureForKey(file)) return t;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    SDL_Surface* s = decode(path);
    if (!s) {
        impl_->logMissing(file);
        return nullptr;
    }
    return impl_->insert(file, s);
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    Request req;
    req.key = file;
    req.path = getTextureForKey(file) ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
    req.callback = std::move(callback);
    std::lock_guard<std::mutex> lock(impl_->mutex);
    req.generation = impl_->generation;
    if (getTextureForKey(file)) impl_->known.insert(file);
    impl_->stopping = false;
    if (!impl_->loader.joinable()) impl_->loader = std::thread([impl = impl_.get()] { impl->loaderMain(); });
    impl_->queue.push_back(std::move(req));
    impl_->wake.notify_one();
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = impl_->textures.find(file);
    return it == impl_->textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = impl_->textures.begin(); it != impl_->textures.end(); ++it) {
        if (it->second == texture) {
            {
                std::lock_guard<std::mutex> lock(impl_->mutex);
                impl_->known.erase(it->first);
            }
            it->second->release();
            impl_->textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& file) { removeTexture(getTextureForKey(file)); }

void TextureCache::removeAllTextures() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->known.clear();
    }
    for (auto& [key, tex] : impl_->textures) tex->release();
    impl_->textures.clear();
}

size_t TextureCache::getTextureCount() const { return impl_->textures.size(); }

void TextureCache::waitForAsyncIdle() {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->idle.wait(lock, [&] { return !impl_->loader.joinable() || (impl_->queue.empty() && !impl_->busy); });
}

void TextureCache::shutdown() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        ++impl_->generation;  // completions already queued for the main thread are dropped
        impl_->queue.clear();
        impl_->wake.notify_all();
    }
    if (impl_->loader.joinable()) impl_->loader.join();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->stopping = false;
}

}  // namespace eng
