// A textured quad. A sprite without a texture draws nothing but keeps its transform.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& file);  // whole image, via the cache
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
};

class Sprite : public Node {
public:
    static Sprite* create();
    // The file is taken from the texture cache (loaded synchronously when absent).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    void setTexture(const std::string& file);
    // Replaces the texture; the texture rect becomes the whole new texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const;  // new frame of the current texture and rect
    bool isFrameDisplayed(SpriteFrame* frame) const;
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace eng
