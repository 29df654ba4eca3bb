// An off-screen RGBA target: begin() redirects drawing, visit nodes, end(); shown by
// its sprite; saveToFile writes a real PNG in the writable folder and reports on the
// main thread with the full path and whether writing succeeded.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int widthPixels, int heightPixels);
    bool initWithSize(int widthPixels, int heightPixels);
    ~RenderTexture() override;
    void clear(float r, float g, float b, float a);  // a = 0: transparent
    void begin();
    void end();
    // Draws `node` (with its own transform, relative to this texture's origin) now.
    void drawNode(Node* node);
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const { return w_; }
    int getPixelsHigh() const { return h_; }
    // file name relative to the writable folder; callback(fullPath, ok) on the main thread.
    bool saveToFile(const std::string& fileName, std::function<void(const std::string& fullPath, bool ok)> done);
    // The pixels now (RGBA, rows from the top); empty when there is no renderer.
    std::vector<uint8_t> readPixels();
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

private:
    bool ensureTarget();
    Sprite* sprite_ = nullptr;
    Texture2D* texture_ = nullptr;
    SDL_Texture* target_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    int w_ = 0, h_ = 0;
    bool begun_ = false;
};

}  // namespace eng
