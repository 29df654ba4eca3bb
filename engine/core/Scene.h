// Scenes and layers. A scene fills the window; a layer is a full-window node whose
// origin sits at its position (anchor ignored). LayerColor fills itself with a colour.
#pragma once
#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
};

}  // namespace eng
