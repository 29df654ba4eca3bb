/*
 * Ties pieces of textures to scene nodes: a frame pairs a texture with a pixel rectangle, and a
 * sprite holds the same pair plus flip flags and hands them to the renderer. Textures come from
 * the shared cache or from the caller, and both classes keep a counted reference to theirs until
 * destruction or replacement. Changes of picture end in setTextureRect, which keeps the node's
 * content size equal to the rectangle's.
 */
#include "engine/core/Sprite.h"

#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"

namespace eng {

// ---- SpriteFrame ----------------------------------------------------------------------

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    // A missing image still gives a frame: animations keep their timing and show nothing.
    return createWithTexture(tex, tex ? Rect(0, 0, tex->getContentSize().width, tex->getContentSize().height)
                                      : Rect::ZERO);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    SpriteFrame* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->texture_ = texture;
    // This reference lifts the count above the cache's own one, so removeUnusedTextures does not
    // treat the picture as unused while a frame holds it.
    if (texture) texture->retain();
    f->rect_ = rectInPixels;
    f->autorelease();
    return f;
}

// ---- Sprite -----------------------------------------------------------------------------

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() { return createAndInit<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = new (std::nothrow) Sprite();
    if (s && s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create(file);
    // Without a texture the rectangle is skipped, so a missing file leaves the sprite at zero
    // size.
    if (s && s->texture_) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = new (std::nothrow) Sprite();
    if (s && s->initWithTexture(texture)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = new (std::nothrow) Sprite();
    if (s && s->initWithTexture(texture, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s && frame) s->setSpriteFrame(frame);
    return s;
}

bool Sprite::init() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    init();
    setTexture(TextureCache::getInstance()->addImage(file));
    return true;  // a missing file gives an empty sprite, never a failed create()
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    init();
    // Must come before setTextureRect, since setTexture resets the rectangle to the whole texture.
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance()->addImage(file)); }

void Sprite::setTexture(Texture2D* texture) {
    // Retain comes before release: if the same texture is set again and this sprite holds its last
    // reference, releasing first would destroy it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setTextureRect(texture ? Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height)
                           : Rect::ZERO);
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    rect_ = rectInPixels;
    // A 32 x 48 rectangle at (64, 0) gives a content size of 32 x 48; the offset only selects
    // texels.
    setContentSize(rect_.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    Texture2D* tex = frame->getTexture();
    // Same retain-then-release order as setTexture, as the frame may carry the texture already
    // shown.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const { return SpriteFrame::createWithTexture(texture_, rect_); }

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle, not frame objects, because getSpriteFrame builds a new frame
    // on each call.
    return frame && frame->getTexture() == texture_ && frame->getRect().equals(rect_);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!texture_ || !renderer || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer->drawTexture(texture_, rect_, nodeToWorld, color_, opacity, flippedX_, flippedY_);
}

}  // namespace eng
