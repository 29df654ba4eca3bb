#include "engine/core/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <condition_variable>
#include <cstdio>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_set>
#include <vector>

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
    SDL_Surface* s = IMG_Load_RW(FileUtils::getInstance()->openFile(path), 1);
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
    unsigned long seq;
};

struct Decoded {
    std::shared_ptr<Request> request;
    SDL_Surface* surface;
    bool duplicate;
};

// Decoding runs on a few threads so that a long queue (the loading screen's) takes a
// fraction of a serial decode; results are still handed to the main thread strictly in
// request order, one report per request.
unsigned decoderCount() {
    unsigned hw = std::thread::hardware_concurrency();
    return std::max(1u, std::min(4u, hw > 1 ? hw - 1 : 1u));
}

}  // namespace

struct TextureCache::Impl {
    // Main thread only.
    std::unordered_map<std::string, Texture2D*> textures;

    // Shared with the decoder threads.
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Request> queue;
    std::unordered_set<std::string> known;  // cached, or being decoded / on its way to the cache
    std::map<unsigned long, Decoded> finished;  // decoded, waiting for earlier requests
    unsigned long nextSeq = 0, nextPost = 0;
    unsigned busy = 0;
    bool stopping = false;
    unsigned generation = 0;
    std::vector<std::thread> decoders;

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

    bool idleNow() const { return queue.empty() && busy == 0 && finished.empty(); }

    // Posts every finished result whose predecessors have all been posted. Caller holds mutex.
    void postInOrder() {
        for (auto it = finished.find(nextPost); it != finished.end(); it = finished.find(nextPost)) {
            Decoded d = it->second;
            finished.erase(it);
            ++nextPost;
            if (d.request->generation == generation && !stopping) {
                Director::getInstance()->getScheduler()->performFunctionInMainThread(
                    [this, d] { complete(*d.request, d.surface, d.duplicate); });
            } else if (d.surface) {
                SDL_FreeSurface(d.surface);
            }
        }
    }

    void decoderMain() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) break;
            auto req = std::make_shared<Request>(std::move(queue.front()));
            queue.pop_front();
            ++busy;
            // A duplicate of a file that is cached or already being decoded is reported
            // without decoding it again; its completion finds it in the cache.
            const bool duplicate = known.count(req->key) != 0;
            if (!duplicate && !req->path.empty()) known.insert(req->key);
            lock.unlock();
            SDL_Surface* surface = duplicate ? nullptr : decode(req->path);
            lock.lock();
            if (!surface && !duplicate) known.erase(req->key);
            finished[req->seq] = Decoded{req, surface, duplicate};
            --busy;
            postInOrder();
            if (idleNow()) idle.notify_all();
        }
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
    req.seq = impl_->nextSeq++;
    if (getTextureForKey(file)) impl_->known.insert(file);
    if (impl_->decoders.empty()) {
        for (unsigned i = 0, n = decoderCount(); i < n; ++i)
            impl_->decoders.emplace_back([impl = impl_.get()] { impl->decoderMain(); });
    }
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
    impl_->idle.wait(lock, [&] { return impl_->decoders.empty() || impl_->idleNow(); });
}

void TextureCache::shutdown() {
    std::vector<std::thread> decoders;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
        ++impl_->generation;  // completions already queued for the main thread are dropped
        impl_->queue.clear();
        impl_->wake.notify_all();
        decoders.swap(impl_->decoders);
    }
    for (std::thread& t : decoders) t.join();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto& [seq, d] : impl_->finished)
        if (d.surface) SDL_FreeSurface(d.surface);
    impl_->finished.clear();
    impl_->nextPost = impl_->nextSeq;
    impl_->busy = 0;
    impl_->stopping = false;
    impl_->idle.notify_all();
}

}  // namespace eng
