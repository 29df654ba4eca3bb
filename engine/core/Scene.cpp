/*
 * Builds window-sized root nodes and a layer that fills its own rectangle with one colour, which
 * it hands to the renderer as a solid quad.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

// Scenes and layers cover the window and place their origin at their position, so a
// layer at (0,0) lines up with the window whatever its anchor.
static void initFullWindow(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(Director::getInstance()->getWinSize());
}

Scene* Scene::create() { return createAndInit<Scene>(); }

bool Scene::init() {
    initFullWindow(this);
    return true;
}

Layer* Layer::create() { return createAndInit<Layer>(); }

bool Layer::init() {
    initFullWindow(this);
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    LayerColor* l = new (std::nothrow) LayerColor();
    if (l && l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    // Reached when init fails or when the nothrow new gave null, for which delete does nothing.
    delete l;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init(), which sets the window's size and would overwrite this one.
    setContentSize(Size(width, height));
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!renderer) return;
    // Alpha goes in as 255 because drawSolidRect multiplies it by opacity: 255 * 128 / 255 = 128,
    // so opacity alone decides the blend.
    renderer->drawSolidRect(Rect(0, 0, contentSize_.width, contentSize_.height), nodeToWorld,
                            Color4B(color_, 255), opacity);
}

}  // namespace eng
