// The layout panel the dialogs and list items are built on.
#pragma once
#include "engine/ui/Widget.h"

namespace eng::ui {

// Layout panel: a widget with a content size; optionally a background colour and
// clipping of its children to its box. Not touch-enabled unless asked.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    void setBackGroundColor(const Color3B& c) { bgColor_ = c; hasBg_ = true; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const { return clipping_; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;

protected:
    Color3B bgColor_;
    bool hasBg_ = false, clipping_ = false;
    uint8_t bgOpacity_ = 255;
};

}  // namespace eng::ui
