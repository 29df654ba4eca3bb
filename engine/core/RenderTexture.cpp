// Render textures are SDL target textures. The target is made as soon as a renderer
// exists (at once in a running app), wrapped in a Texture2D for the sprite that shows
// it. Saving reads the pixels back and writes the PNG before saveToFile returns, so a
// clear right after a save cannot reach the file; only the report waits for the next
// frame, on the main thread.
#include "engine/core/RenderTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

RenderTexture* RenderTexture::create(int widthPixels, int heightPixels) {
    auto* rt = new (std::nothrow) RenderTexture();
    if (rt && rt->initWithSize(widthPixels, heightPixels)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return false;
    w_ = widthPixels;
    h_ = heightPixels;
    setContentSize(Size(float(w_), float(h_)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite_ = Sprite::create();
    if (!sprite_) return false;
    sprite_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite_->setPosition(Vec2::ZERO);
    addChild(sprite_);
    ensureTarget();
    return true;
}

RenderTexture::~RenderTexture() {
    if (sprite_) sprite_->setTexture(static_cast<Texture2D*>(nullptr));
    if (texture_) texture_->release();
    // The target dies with its renderer; destroy it only while that renderer lives.
    Renderer* r = Director::getInstance()->getRenderer();
    if (target_ && r && r->getSDLRenderer() == owner_) SDL_DestroyTexture(target_);
}

bool RenderTexture::ensureTarget() {
    Renderer* r = Director::getInstance()->getRenderer();
    SDL_Renderer* sdl = r ? r->getSDLRenderer() : nullptr;
    if (!sdl) return false;
    if (target_ && owner_ == sdl) return true;
    target_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w_, h_);
    owner_ = sdl;
    if (!target_) {
        std::fprintf(stderr, "render texture %dx%d: %s\n", w_, h_, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_BLEND);
    // A new target holds undefined pixels: start transparent.
    r->pushTarget(target_, Size(float(w_), float(h_)));
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    r->popTarget();
    if (texture_) texture_->release();
    static unsigned serial = 0;
    texture_ = Texture2D::createWithSDLTexture(target_, w_, h_, "render_texture#" + std::to_string(++serial));
    if (!texture_) return false;
    texture_->retain();
    sprite_->setTexture(texture_);
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (!begun_) return;
    SDL_Renderer* sdl = Director::getInstance()->getRenderer()->getSDLRenderer();
    SDL_SetRenderDrawColor(sdl, toByte(r), toByte(g), toByte(b), toByte(a));
    SDL_RenderClear(sdl);
    if (!wasBegun) end();
}

void RenderTexture::begin() {
    if (begun_ || !ensureTarget()) return;
    Renderer* r = Director::getInstance()->getRenderer();
    // SDL keeps the window's clip rectangle aside while a texture is the target.
    r->pushTarget(target_, Size(float(w_), float(h_)));
    begun_ = true;
}

void RenderTexture::end() {
    if (!begun_) return;
    begun_ = false;
    if (Renderer* r = Director::getInstance()->getRenderer()) r->popTarget();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    const bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (!begun_) return;
    node->visit(Director::getInstance()->getRenderer(), AffineTransform::IDENTITY, 255);
    if (!wasBegun) end();
}

std::vector<uint8_t> RenderTexture::readPixels() {
    std::vector<uint8_t> pixels;
    const bool wasBegun = begun_;
    if (!wasBegun) begin();
    if (!begun_) return pixels;
    pixels.resize(size_t(w_) * size_t(h_) * 4);
    SDL_Renderer* sdl = Director::getInstance()->getRenderer()->getSDLRenderer();
    const SDL_Rect all{0, 0, w_, h_};
    if (SDL_RenderReadPixels(sdl, &all, SDL_PIXELFORMAT_RGBA32, pixels.data(), w_ * 4) != 0) pixels.clear();
    if (!wasBegun) end();
    return pixels;
}

bool RenderTexture::saveToFile(const std::string& fileName,
                               std::function<void(const std::string& fullPath, bool ok)> done) {
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    bool ok = false;
    std::vector<uint8_t> pixels = readPixels();
    if (!pixels.empty()) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w_, h_, 32, w_ * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            // Written under a temporary name and renamed, so a kill part way never leaves a
            // half-written picture under the final name.
            const std::string part = path + ".part";
            ok = IMG_SavePNG(surface, part.c_str()) == 0 && std::rename(part.c_str(), path.c_str()) == 0;
            if (!ok) {
                std::fprintf(stderr, "render texture: cannot write %s: %s\n", path.c_str(), IMG_GetError());
                std::remove(part.c_str());
            }
            SDL_FreeSurface(surface);
        }
    }
    if (done) {
        auto report = [done = std::move(done), path, ok] { done(path, ok); };
        if (Scheduler* s = Director::getInstance()->getScheduler()) s->performFunctionInMainThread(report);
        else report();
    }
    return ok;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!target_) ensureTarget();
    // Drawing the texture into itself is not possible; skip while it is the target.
    if (begun_) return;
    Node::visit(renderer, parentToWorld, parentOpacity);
}

}  // namespace eng
