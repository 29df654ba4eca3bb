#include "engine/core/Texture.h"
#include "engine/core/AppNames.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sched.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <cstdlib>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/HostThreads.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PictureDensity.h"

namespace eng {

// ---- Texture2D ---------------------------------------------------------------------------

namespace {

// Pictures with transparent corners (most sprites) stop at their first pixel.
bool allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) return false;
    }
    return true;
}

}  // namespace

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
    t->opaque_ = surface && allOpaque(surface);
    t->key_ = key;
    t->autorelease();
    return t;
}

void Texture2D::takePixels(SDL_Surface* pixels) {
    surface_ = pixels;
    if (!opaqueKnown_ && pixels) {
        opaque_ = allOpaque(pixels);
        opaqueKnown_ = true;
    }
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

namespace {
// The textures holding a renderer-side copy of their own (main thread; never destroyed, so
// textures freed at exit still find it).
std::unordered_set<Texture2D*>& withCopies() {
    static auto* set = new std::unordered_set<Texture2D*>;
    return *set;
}
}  // namespace

Texture2D::~Texture2D() {
    Renderer::forgetTexture(this);
    if (texture_ && ownsTexture_) {
        SDL_DestroyTexture(texture_);
        withCopies().erase(this);
    }
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture2D::releasePixels() {
    if (texture_ && ownsTexture_) {
        SDL_DestroyTexture(texture_);
        withCopies().erase(this);
    }
    if (surface_) SDL_FreeSurface(surface_);
    texture_ = nullptr;
    surface_ = nullptr;
    textureOwner_ = nullptr;
}

void Texture2D::releaseCopiesOn(SDL_Renderer* renderer) {
    auto& set = withCopies();
    for (auto it = set.begin(); it != set.end();) {
        Texture2D* t = *it;
        if (t->textureOwner_ != renderer) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(t->texture_);
        t->texture_ = nullptr;
        t->textureOwner_ = nullptr;
        t->modR_ = t->modG_ = t->modB_ = t->modA_ = t->blend_ = -1;
        it = set.erase(it);
    }
}

void Texture2D::setAntiAliasTexParameters() {
    antiAlias_ = true;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
}

void Texture2D::setAliasTexParameters() {
    antiAlias_ = false;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

namespace {
SDL_Surface* decode(const std::string& path, std::string* why);
}

SDL_Surface* decodeImageFile(const std::string& path) { return decode(path, nullptr); }

SDL_Texture* Texture2D::getSDLTexture(Renderer* renderer) {
    if (!ownsTexture_) return texture_;  // a render target lives with its renderer
    if (!renderer || !renderer->getSDLRenderer()) return nullptr;
    SDL_Renderer* sdl = renderer->getSDLRenderer();
    if (texture_ && textureOwner_ == sdl) return texture_;
    if (texture_) {
        SDL_DestroyTexture(texture_);
        withCopies().erase(this);
    }
    texture_ = nullptr;
    textureOwner_ = nullptr;
    if (!surface_ && !sourcePath_.empty()) {
        takePixels(TextureCache::getInstance()->pixelsFor(key_, sourcePath_));
        // A picture whose header read well but whose pixels do not stays empty, and its
        // file is not decoded again at every draw.
        if (!surface_ && !opaqueKnown_) sourcePath_.clear();
    }
    if (!surface_) return nullptr;
    texture_ = renderer->createTexture(surface_);
    if (!texture_) return nullptr;
    textureOwner_ = sdl;
    withCopies().insert(this);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, antiAlias_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    modR_ = modG_ = modB_ = modA_ = 255;
    blend_ = SDL_BLENDMODE_BLEND;
    // The renderer copied the pixels; an image file can give them again if ever needed.
    if (!sourcePath_.empty()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return texture_;
}

SDL_Texture* Texture2D::getSDLTextureFor(Renderer* renderer, const Color3B& color, uint8_t opacity) {
    SDL_Texture* tex = getSDLTexture(renderer);
    if (!tex) return nullptr;
    if (!ownsTexture_) {
        // A render target is also drawn into and read elsewhere: set everything each time.
        SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(tex, opacity);
        return tex;
    }
    if (color.r != modR_ || color.g != modG_ || color.b != modB_) {
        SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
        modR_ = color.r, modG_ = color.g, modB_ = color.b;
    }
    if (opacity != modA_) {
        SDL_SetTextureAlphaMod(tex, opacity);
        modA_ = opacity;
    }
    const int blend = opaque_ && opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (blend != blend_) {
        SDL_SetTextureBlendMode(tex, SDL_BlendMode(blend));
        blend_ = blend;
    }
    return tex;
}

// ---- TextureCache -------------------------------------------------------------------------

namespace {

std::atomic<unsigned long> decodeCount{0};
unsigned long syncDecodeCount = 0;  // main thread only

// Width and height from a PNG's header; false when the file is not a PNG or too short.
bool pngSize(SDL_RWops* rw, long long& w, long long& h) {
    unsigned char head[24];
    const bool read = SDL_RWread(rw, head, 1, sizeof head) == sizeof head;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!read || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [&](int at) {
        return (long long)head[at] << 24 | (long long)head[at + 1] << 16 | (long long)head[at + 2] << 8 | head[at + 3];
    };
    w = be32(16);
    h = be32(20);
    return true;
}

// Decoded RGBA pixels, or null with the reason in `why` when one is known.
SDL_Surface* decode(const std::string& path, std::string* why) {
    if (path.empty()) return nullptr;
    SDL_RWops* rw = FileUtils::getInstance()->openFile(path);
    if (!rw) return nullptr;
    long long w = 0, h = 0;
    if (pngSize(rw, w, h) && (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)) {
        SDL_RWclose(rw);
        if (why)
            *why = "is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, over the limit of " +
                   std::to_string(kMaxImageSide) + " x " + std::to_string(kMaxImageSide);
        return nullptr;
    }
    ++decodeCount;
    SDL_Surface* s = SDL_RWseek(rw, 0, RW_SEEK_SET) == 0 ? IMG_Load_RW(rw, 1) : (SDL_RWclose(rw), nullptr);
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

// What a failed load saw of its file: a later request decodes again only when the file
// has changed since (a picture saved after a first miss, for instance).
std::string fileSignature(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return "absent";
    return path + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

struct Request {
    std::string key;
    std::string path;  // resolved on the main thread; empty when the file is absent
    std::function<void(Texture2D*)> callback;
    unsigned generation;
    unsigned long seq;
    bool keep = true;     // part of the preloaded set (a prefetch is not)
    bool refill = false;  // pixels again for a cached texture that let its own go
    // Set by the decoder under the cache's mutex. The pixels go to whoever takes them
    // first: the request's completion, or a synchronous load of the same file that
    // would otherwise decode it a second time.
    bool done = false;
    SDL_Surface* surface = nullptr;
    std::string why;
};

struct Decoded {
    std::shared_ptr<Request> request;
    bool duplicate;
};

// Decoding runs on several threads so that a long queue (the loading screen's) takes a
// fraction of a serial decode; results are still handed to the main thread strictly in
// request order, one report per request. One thread per core this process may run on
// (its CPU affinity, not the machine's count), less one for the main thread, but two on
// two cores (the main thread mostly waits for the decoders while the loading screen
// runs: start-up to the menu went from about 105 to 62 ms, and a third thread gained
// nothing), at most sixteen: with
// the loading screen's 129 pictures queued the decoders are start-up's critical path,
// and on 15 cores fourteen threads instead of eight took start-up to the menu from about
// 63 to 54 ms for 3.5 MB more resident at the menu. <PREFIX>_DECODERS sets the count,
// for measuring which is best.
unsigned decoderCount() {
    if (const char* forced = setting("DECODERS"))
        if (const int v = std::atoi(forced); v >= 1 && v <= 64) return unsigned(v);
    unsigned n = std::thread::hardware_concurrency();
#ifdef CPU_COUNT
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::min(16u, n > 2 ? n - 1 : n));
}

// A build without threads decodes on the main loop instead, a slice of each frame, so
// the loading screen's percentage still moves.
constexpr bool kDecoderThreads = kHostHasThreads;
constexpr double kDecodeSliceSeconds = 0.012;

// Pixel buffers get pages of their own, given back when freed. By default the allocator
// raises its thresholds each time such a buffer is freed, and from then on carves
// pictures out of its heaps, one per decoder thread, whose free tops it keeps (a few
// megabytes per thread) and which malloc_trim does not shrink; fixed thresholds turn
// that off.
bool placePicturesApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    return true;
}

}  // namespace

struct TextureCache::Impl {
    // Main thread only.
    std::unordered_map<std::string, Texture2D*> textures;
    std::unordered_map<std::string, std::string> failed;  // key -> fileSignature at the failure
    std::unordered_set<std::string> preloaded;            // keys asked for asynchronously

    // Shared with the decoder threads.
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Request> queue;
    std::unordered_set<std::string> known;  // cached, or being decoded / on its way to the cache
    std::map<unsigned long, Decoded> finished;  // decoded, waiting for earlier requests
    // Files a decoder has taken, until their pixels are taken (see Request).
    std::unordered_map<std::string, std::shared_ptr<Request>> decoding;
    std::unordered_set<std::string> refills;  // cached keys whose pixels are queued again
    std::condition_variable decodedOne;
    unsigned long nextSeq = 0, nextPost = 0;
    unsigned busy = 0;
    bool stopping = false;
    unsigned generation = 0;
    std::vector<std::thread> decoders;

    std::mutex logMutex;
    std::set<std::string> logged;

    void logMissing(const std::string& file, const std::string& why = "") {
        std::lock_guard<std::mutex> lock(logMutex);
        if (!logged.insert(file).second) return;
        if (why.empty())
            eng::say("cannot load image \"%s\"", file.c_str());
        else
            eng::say("image \"%s\" %s; not loaded", file.c_str(), why.c_str());
    }

    bool failedBefore(const std::string& key, const std::string& path) const {
        auto it = failed.find(key);
        return it != failed.end() && it->second == fileSignature(path);
    }

    // `fetched`: asked for by the running code (a synchronous load), rather than reported
    // by a decoder, which is no sign that a scene uses it.
    Texture2D* insert(const std::string& key, const std::string& path, SDL_Surface* surface, bool fetched) {
        Texture2D* t = Texture2D::createWithSurface(surface, key);
        if (!t) return nullptr;
        t->sourcePath_ = path;
        t->setContentScale(pictureScaleOf(path, key));
        t->lastFetch_ = fetched ? Director::getInstance()->getTotalFrames() + 1 : 0;
        failed.erase(key);
        t->retain();
        textures[key] = t;
        std::lock_guard<std::mutex> lock(mutex);
        known.insert(key);
        return t;
    }

    // A synchronous load that needs only the picture's size now: a screen is built
    // (often while the one before fades out) long before its pictures are drawn, so they
    // are decoded by the decoder threads side by side, and a draw before they are back
    // takes them from the decoder or decodes them itself. The sprite gets its texture and
    // size at once, as from a decode; a file that is not a readable PNG header within the
    // size limits is decoded here as before. Main thread.
    // `request`: queue a request of its own (the caller has claimed the file for it).
    Texture2D* loadAhead(const std::string& key, const std::string& path, bool request) {
        SDL_RWops* rw = path.empty() ? nullptr : FileUtils::getInstance()->openFile(path);
        if (!rw) return nullptr;
        long long w = 0, h = 0;
        const bool png = pngSize(rw, w, h);
        SDL_RWclose(rw);
        if (!png || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels)
            return nullptr;
        Texture2D* t = Texture2D::createWithSurface(nullptr, key);
        if (!t) return nullptr;
        t->width_ = int(w), t->height_ = int(h);
        t->opaqueKnown_ = false;
        t->sourcePath_ = path;
        t->setContentScale(pictureScaleOf(path, key));  // a 2x picture's size in points is half its pixels
        t->lastFetch_ = Director::getInstance()->getTotalFrames() + 1;
        failed.erase(key);
        t->retain();
        textures[key] = t;
        if (!request) return t;
        Request req;
        req.key = key;
        req.path = path;
        req.keep = false;
        req.refill = true;
        enqueue(std::move(req));
        return t;
    }

    // Drops a request's pixels and its claim on its file. Caller holds mutex.
    void release(Request& req) {
        if (req.surface) SDL_FreeSurface(req.surface);
        req.surface = nullptr;
        auto it = decoding.find(req.key);
        if (it != decoding.end() && it->second.get() == &req) decoding.erase(it);
    }

    // Main thread.
    void enqueue(Request req) {
        const bool cached = textures.count(req.key) != 0;
        std::lock_guard<std::mutex> lock(mutex);
        req.generation = generation;
        req.seq = nextSeq++;
        if (cached) known.insert(req.key);
        if (decoders.empty()) {
            // SDL shares one description per pixel format among all surfaces, counted under
            // a lock of its own that the thread checker cannot see. Held here from before
            // the first decoder starts, the ones decoded pictures use are never made or
            // freed on a decoder thread.
            static SDL_PixelFormat* const shared[] = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32),
                                                      SDL_AllocFormat(SDL_PIXELFORMAT_RGB24)};
            (void)shared;
            if (kDecoderThreads)
                for (unsigned i = 0, n = decoderCount(); i < n; ++i) decoders.emplace_back([this] { decoderMain(); });
        }
        queue.push_back(std::move(req));
        wake.notify_one();
        if (!kDecoderThreads && !slicePosted) {
            slicePosted = true;
            Director::getInstance()->getScheduler()->performFunctionInMainThread([this] { decodeSlice(kDecodeSliceSeconds); });
        }
    }

    // Main loop, no threads: decodes queued requests for about `seconds` (all of them
    // when negative) and comes back in the next frame while any are left.
    bool slicePosted = false;
    void decodeSlice(double seconds) {
        slicePosted = false;
        const Uint64 start = SDL_GetPerformanceCounter();
        const double perSecond = double(SDL_GetPerformanceFrequency());
        std::unique_lock<std::mutex> lock(mutex);
        while (!queue.empty() && !stopping) {
            decodeFront(lock);
            if (seconds >= 0 && double(SDL_GetPerformanceCounter() - start) / perSecond >= seconds) break;
        }
        if (!queue.empty() && !stopping && !slicePosted) {
            slicePosted = true;
            Director::getInstance()->getScheduler()->performFunctionInMainThread([this] { decodeSlice(kDecodeSliceSeconds); });
        }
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
                    [this, d] { complete(d.request, d.duplicate); });
            } else {
                release(*d.request);
            }
        }
    }

    void decoderMain() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queue.empty(); });
            if (stopping) break;
            decodeFront(lock);
        }
        lock.unlock();
        SDL_TLSCleanup();  // SDL's per-thread error text, made by a failed decode
    }

    // Decodes the first queued request and posts what is ready. Caller holds mutex
    // (through `lock`, released while decoding).
    void decodeFront(std::unique_lock<std::mutex>& lock) {
        {
            auto req = std::make_shared<Request>(std::move(queue.front()));
            queue.pop_front();
            ++busy;
            // A duplicate of a file that is cached or already being decoded is reported
            // without decoding it again; its completion finds it in the cache.
            // A refill is decoded unless its pixels were wanted (and decoded) meanwhile.
            const bool duplicate = req->refill ? refills.erase(req->key) == 0 : known.count(req->key) != 0;
            if (!duplicate && !req->path.empty()) {
                known.insert(req->key);
                decoding[req->key] = req;
            }
            lock.unlock();
            std::string why;
            SDL_Surface* surface = duplicate ? nullptr : decode(req->path, &why);
            lock.lock();
            if (!surface && !duplicate && !req->refill) known.erase(req->key);
            req->surface = surface;
            req->why = std::move(why);
            req->done = true;
            finished[req->seq] = Decoded{req, duplicate};
            --busy;
            postInOrder();
            decodedOne.notify_all();
            if (idleNow()) idle.notify_all();
        }
    }

    void complete(const std::shared_ptr<Request>& request, bool duplicate) {
        Request& req = *request;
        SDL_Surface* surface = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (req.generation != generation) {  // requested by an app instance that is gone
                release(req);
                return;
            }
            surface = req.surface;  // null when a synchronous load took the pixels
            req.surface = nullptr;
            release(req);
        }
        const std::string& why = req.why;
        Texture2D* tex = nullptr;
        auto it = textures.find(req.key);
        if (it != textures.end()) {
            tex = it->second;
            if (surface && !tex->surface_ && !tex->texture_ && tex->sourcePath_ == req.path)
                tex->takePixels(surface);
            else if (surface)
                SDL_FreeSurface(surface);
        } else if (req.refill) {
            if (surface) SDL_FreeSurface(surface);  // removed from the cache meanwhile
        } else if (surface) {
            tex = insert(req.key, req.path, surface, false);
        } else if (duplicate && !req.path.empty() && !failedBefore(req.key, req.path)) {
            // The first copy was removed from the cache meanwhile: load it now.
            SDL_Surface* s = decode(req.path, nullptr);
            tex = s ? insert(req.key, req.path, s, false) : nullptr;
        }
        if (!tex && !duplicate) failed[req.key] = fileSignature(req.path);
        if (!tex) logMissing(req.key, why);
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
    std::string path = FileUtils::getInstance()->fullPathForPicture(file);
    // A maze builds one sprite per wall from the same picture: a broken one fails once.
    if (impl_->failedBefore(file, path)) return nullptr;
    std::string why;
    SDL_Surface* s = nullptr;
    bool fromDecoder = false;
    {
        // A file queued for the decoders is not decoded twice: one already taken is
        // waited for and its pixels taken here; one still queued is claimed, and its
        // request finds the texture in the cache when its turn comes.
        std::unique_lock<std::mutex> lock(impl_->mutex);
        auto it = impl_->decoding.find(file);
        if (it != impl_->decoding.end()) {
            std::shared_ptr<Request> req = it->second;
            impl_->decodedOne.wait(lock, [&] { return req->done; });
            s = req->surface;
            why = req->why;
            req->surface = nullptr;
            impl_->release(*req);
            fromDecoder = true;
        } else if (!impl_->known.count(file)) {
            // A request still queued for the file decodes it for the texture; otherwise
            // the file is claimed here for a request of its own.
            const bool queued = std::any_of(impl_->queue.begin(), impl_->queue.end(),
                                            [&](const Request& r) { return r.key == file && !r.path.empty(); });
            if (!queued) impl_->known.insert(file), impl_->refills.insert(file);
            lock.unlock();
            if (Texture2D* t = impl_->loadAhead(file, path, !queued)) return t;
            lock.lock();
            if (!queued) impl_->refills.erase(file);
            impl_->known.insert(file);
        } else {
            impl_->known.insert(file);
        }
    }
    if (!fromDecoder) {
        ++syncDecodeCount;
        s = decode(path, &why);
    }
    if (!s) {
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            impl_->known.erase(file);
        }
        impl_->failed[file] = fileSignature(path);
        impl_->logMissing(file, why);
        return nullptr;
    }
    return impl_->insert(file, path, s, true);
}

void TextureCache::addImageAsync(const std::string& file, std::function<void(Texture2D*)> callback) {
    queue(file, std::move(callback), true);
}

void TextureCache::prefetchImage(const std::string& file) { queue(file, nullptr, false); }

void TextureCache::queue(const std::string& file, std::function<void(Texture2D*)> callback, bool keep) {
    Request req;
    req.key = file;
    req.path = getTextureForKey(file) ? std::string() : FileUtils::getInstance()->fullPathForPicture(file);
    if (impl_->failedBefore(file, req.path)) req.path.clear();
    req.callback = std::move(callback);
    req.keep = keep;
    if (keep) impl_->preloaded.insert(file);
    impl_->enqueue(std::move(req));
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = impl_->textures.find(file);
    if (it == impl_->textures.end()) return nullptr;
    Texture2D* t = it->second;
    t->lastFetch_ = Director::getInstance()->getTotalFrames() + 1;
    // A preloaded picture that let its pixels go comes back through the decoders as the
    // scene that wants it is built, so that a screen's pictures decode side by side, not
    // one by one at its first frame.
    if (!t->surface_ && !t->texture_ && !t->sourcePath_.empty()) {
        bool queue = false;
        {
            std::lock_guard<std::mutex> lock(impl_->mutex);
            queue = !impl_->decoding.count(file) && impl_->refills.insert(file).second;
        }
        if (queue) {
            Request req;
            req.key = file;
            req.path = t->sourcePath_;
            req.keep = false;
            req.refill = true;
            impl_->enqueue(std::move(req));
        }
    }
    return t;
}

SDL_Surface* TextureCache::pixelsFor(const std::string& file, const std::string& path) {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    auto it = impl_->decoding.find(file);
    if (it != impl_->decoding.end() && it->second->path == path) {
        std::shared_ptr<Request> req = it->second;
        impl_->decodedOne.wait(lock, [&] { return req->done; });
        SDL_Surface* s = req->surface;
        req->surface = nullptr;
        impl_->release(*req);
        if (s) return s;
    }
    impl_->refills.erase(file);  // a refill still queued has nothing left to do
    lock.unlock();
    ++syncDecodeCount;
    std::string why;
    SDL_Surface* s = decode(path, &why);
    if (!s) impl_->logMissing(file, why);
    return s;
}

void TextureCache::removeUnusedTextures(unsigned long frame) {
    static const bool allocatorSet = placePicturesApart();
    (void)allocatorSet;
    for (auto it = impl_->textures.begin(); it != impl_->textures.end();) {
        Texture2D* t = it->second;
        const bool unused = t->getReferenceCount() == 1 && t->lastFetch_ <= frame;
        if (unused && impl_->preloaded.count(it->first)) {
            // The preloaded set stays findable by name for later screens, but its pictures
            // that no screen shows keep no pixels; a lookup brings them back.
            if (!t->sourcePath_.empty()) t->releasePixels();
            ++it;
        } else if (unused) {
            {
                std::lock_guard<std::mutex> lock(impl_->mutex);
                impl_->known.erase(it->first);
            }
            t->release();
            it = impl_->textures.erase(it);
        } else {
            ++it;
        }
    }
    // Pictures are large blocks amid small ones, many of them allocated by the decoder
    // threads: once freed (here, or with the scene that was left), the allocator keeps
    // their pages unless asked to give them back, and the resident size would stay that
    // of the busiest screen so far.
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

unsigned long TextureCache::getDecodeCount() const { return decodeCount.load(); }

unsigned long TextureCache::getSyncDecodeCount() const { return syncDecodeCount; }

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
    impl_->failed.clear();
    impl_->preloaded.clear();
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->refills.clear();
}

size_t TextureCache::getTextureCount() const { return impl_->textures.size(); }

void TextureCache::waitForAsyncIdle() {
    if (!kDecoderThreads) impl_->decodeSlice(-1);  // no threads: the waiting one decodes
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
    for (auto& [seq, d] : impl_->finished) impl_->release(*d.request);
    impl_->finished.clear();
    for (auto& [key, req] : impl_->decoding)
        if (req->surface) SDL_FreeSurface(req->surface), req->surface = nullptr;
    impl_->decoding.clear();
    impl_->refills.clear();
    impl_->nextPost = impl_->nextSeq;
    impl_->busy = 0;
    impl_->slicePosted = false;  // its queued slice, if any, is dropped with the queue
    impl_->stopping = false;
    impl_->idle.notify_all();
}

}  // namespace eng
