// Widget base: listener registration, the press life cycle shared by every widget, and
// the hand-over of touches to an enclosing list view.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/ui/Widget.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace eng::ui {

// ---- clipping --------------------------------------------------------------------------------

ScopedClip::ScopedClip(Renderer* renderer, const AffineTransform& nodeToWorld, const Size& size) {
    if (!renderer || !renderer->getSDLRenderer()) return;
    // Only axis-aligned boxes can be expressed as a clip rectangle.
    if (std::fabs(nodeToWorld.b) > 1e-4f || std::fabs(nodeToWorld.c) > 1e-4f) return;
    SDL_Renderer* sdl = renderer->getSDLRenderer();
    // SDL counts y down from the top of the target while world y runs up, so the flip needs the
    // height of what is being drawn to: the render texture if one is set, else the window.
    float targetH = renderer->getWindowSize().height;
    if (SDL_Texture* target = SDL_GetRenderTarget(sdl)) {
        int w = 0, h = 0;
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
        targetH = float(h);
    }
    const Rect world = nodeToWorld.applyToRect(Rect(0, 0, size.width, size.height));
    // Near edges are rounded down and far edges up, so partly covered pixels stay visible. World x
    // from 10.3 to 50.2 gives x = 10 and w = 41; world y from 100 to 200 on a target 600 high
    // gives y = 400 and h = 100.
    SDL_Rect rect{int(std::floor(world.getMinX())), int(std::floor(targetH - world.getMaxY())), 0, 0};
    rect.w = int(std::ceil(world.getMaxX())) - rect.x;
    rect.h = int(std::ceil(targetH - world.getMinY())) - rect.y;
    renderer_ = renderer;
    hadClip_ = SDL_RenderIsClipEnabled(sdl) == SDL_TRUE;
    // Inside another clip only the overlap is used, so a nested panel cannot draw outside the
    // outer one. The previous rectangle is kept for the destructor.
    if (hadClip_) {
        SDL_Rect prev;
        SDL_RenderGetClipRect(sdl, &prev);
        prev_[0] = prev.x; prev_[1] = prev.y; prev_[2] = prev.w; prev_[3] = prev.h;
        SDL_Rect both;
        if (!SDL_IntersectRect(&prev, &rect, &both)) {
            empty_ = true;
            both = SDL_Rect{prev.x, prev.y, 0, 0};
        }
        rect = both;
    }
    if (rect.w <= 0 || rect.h <= 0) {
        // An empty clip rectangle would switch clipping off in SDL; nothing is drawn instead.
        empty_ = true;
        return;
    }
    SDL_RenderSetClipRect(sdl, &rect);
    // Set only after the clip has really been changed; the destructor restores nothing without it.
    active_ = true;
}

// Puts back the clip found on construction, or switches clipping off if there was none. Nested
// clips must therefore end in reverse order of their creation.
ScopedClip::~ScopedClip() {
    if (!active_) return;
    SDL_Renderer* sdl = renderer_->getSDLRenderer();
    if (hadClip_) {
        SDL_Rect prev{prev_[0], prev_[1], prev_[2], prev_[3]};
        SDL_RenderSetClipRect(sdl, &prev);
    } else {
        SDL_RenderSetClipRect(sdl, nullptr);
    }
}

// ---- nine-slice image -----------------------------------------------------------------------

Scale9Image* Scale9Image::create() { return createAndInit<Scale9Image>(); }

Scale9Image* Scale9Image::create(const std::string& file) {
    Scale9Image* image = create();
    if (image) image->setTexture(file);
    return image;
}

bool Scale9Image::init() {
    anchor_ = Vec2::ANCHOR_MIDDLE;
    return true;
}

Scale9Image::~Scale9Image() {
    if (texture_) texture_->release();
}

void Scale9Image::setTexture(const std::string& file) {
    setTexture(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
}

// The new texture is retained before the old one is released, since both may be the same object.
// The content size goes back to the image's own size, so a stretched size has to be set after the
// texture.
void Scale9Image::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setContentSize(getOriginalSize());
}

Size Scale9Image::getOriginalSize() const {
    return texture_ ? texture_->getContentSize() : Size::ZERO;
}

void Scale9Image::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    if (!texture_ || !renderer) return;
    const Size original = getOriginalSize();
    const Size& size = getContentSize();
    if (original.width <= 0 || original.height <= 0 || size.width <= 0 || size.height <= 0) return;
    // Builds the transform for one piece: scale by sx and sy, move to x, y in node space, then
    // apply the node's own transform.
    auto scaled = [&](float x, float y, float sx, float sy) {
        AffineTransform local;
        local.a = sx;
        local.d = sy;
        local.tx = x;
        local.ty = y;
        return nodeToWorld.concat(local);
    };
    // Without slicing, or at the image's own size, one stretched draw gives the whole picture.
    if (!scale9_ || size == original) {
        renderer->drawTexture(texture_, Rect(0, 0, original.width, original.height),
                              scaled(0, 0, size.width / original.width, size.height / original.height), color_,
                              opacity, false, false);
        return;
    }
    // Cap insets: left, top (image rows from the top), centre width and height.
    Rect in = insets_;
    // Insets without an area, or reaching past the right or bottom edge of the image, are replaced
    // by equal thirds: a 30 x 30 image gets a 10 x 10 centre.
    if (in.size.width <= 0 || in.size.height <= 0 || in.getMaxX() > original.width ||
        in.getMaxY() > original.height)
        in = Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
    const float srcX[4] = {0, in.getMinX(), in.getMaxX(), original.width};
    const float srcY[4] = {0, in.getMinY(), in.getMaxY(), original.height};  // from the top
    // Corners keep their size unless the box is smaller than both corners together.
    const float left = srcX[1], right = original.width - srcX[2];
    const float top = srcY[1], bottom = original.height - srcY[2];
    // Shrinks the corners when they do not fit: two corners 10 wide in a box 15 wide give 15 / 20
    // = 0.75, so each is drawn 7.5 wide. The inner max keeps the divisor from being zero when the
    // centre covers the full width.
    const float fx = std::min(1.0f, size.width / std::max(1.0f, left + right));
    const float fy = std::min(1.0f, size.height / std::max(1.0f, top + bottom));
    float dstX[4] = {0, left * fx, size.width - right * fx, size.width};
    float dstYTop[4] = {0, top * fy, size.height - bottom * fy, size.height};  // from the top
    // Neighbouring slices must meet on the same whole pixel, or rounding each one on its
    // own leaves hairline gaps: snap the slice edges in window space when the box is not
    // turned.
    if (nodeToWorld.b == 0 && nodeToWorld.c == 0 && nodeToWorld.a != 0 && nodeToWorld.d != 0) {
        // Finds the node position whose window position is a whole pixel: with scale 1 and offset
        // 0.4, an edge at 10 lies at 10.4, rounds to 10 and becomes 9.6 in node space.
        for (float& x : dstX) x = (std::round(nodeToWorld.a * x + nodeToWorld.tx) - nodeToWorld.tx) / nodeToWorld.a;
        for (float& yt : dstYTop) {
            // Rows are measured from the top, so the edge is turned into y-up node space for the
            // rounding and then back.
            const float y = size.height - yt;
            const float snapped = (std::round(nodeToWorld.d * y + nodeToWorld.ty) - nodeToWorld.ty) / nodeToWorld.d;
            yt = size.height - snapped;
        }
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
            const float dw = dstX[col + 1] - dstX[col], dh = dstYTop[row + 1] - dstYTop[row];
            // Slices without area are skipped, for example the middle column once the corners fill
            // the box. This also keeps the divisions by sw and sh below valid.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            const float y = size.height - dstYTop[row + 1];  // node space is y up
            renderer->drawTexture(texture_, Rect(srcX[col], srcY[row], sw, sh), scaled(dstX[col], y, dw / sw, dh / sh),
                                  color_, opacity, false, false);
        }
    }
}

// ---- widget -----------------------------------------------------------------------------------

Widget* Widget::create() { return createAndInit<Widget>(); }

// Makes the listener but does not register it; onEnter() does that. The closures call the virtual
// handlers, so a subclass such as Slider receives the touches in its own overrides. The listener
// is retained here and released in the destructor.
bool Widget::init() {
    listener_ = EventListenerTouchOneByOne::create();
    if (!listener_) return false;
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

Widget::~Widget() {
    if (listener_) {
        // The order matters: unregister, empty the closures, and release last, because the release
        // may free the listener.
        if (listener_->isRegistered())
            if (EventDispatcher* d = Director::getInstance()->getEventDispatcher()) d->removeEventListener(listener_);
        // The closures point at this widget; a dispatch that still holds the listener
        // must find them empty.
        listener_->onTouchBegan = nullptr;
        listener_->onTouchMoved = nullptr;
        listener_->onTouchEnded = nullptr;
        listener_->onTouchCancelled = nullptr;
        listener_->release();
    }
}

void Widget::registerListener() {
    // The check lets onEnter() call this on every entry without adding the listener twice.
    if (!listener_ || listener_->isRegistered()) return;
    if (EventDispatcher* d = Director::getInstance()->getEventDispatcher())
        d->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onEnter() {
    Node::onEnter();
    // Registered on every entry: cleanup of an earlier exit may have removed it.
    registerListener();
}

void Widget::onExit() {
    // Goes through setHighlighted() so that onPressStateChanged() lets a subclass drop its pressed
    // look.
    if (highlighted_) setHighlighted(false);
    // A touch in progress never ends here once the widget has left the scene.
    touchId_ = -1;
    Node::onExit();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// onPressStateChanged() runs only on a real change, so the move handler can call this for every
// move.
void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged(highlighted);
}

// Asked again on moves and on release, not just at the start: a widget disabled or hidden during a
// press loses its highlight, and the touch ends as CANCELED.
bool Widget::canReact() const { return enabled_ && touchEnabled_ && isRunning() && isVisibleInTree(); }

// The point must lie in the widget's own box and in the box of each clipping Layout above it, so
// an item scrolled out of a clipping list cannot be hit although its node is still there. Layouts
// that do not clip are passed over.
bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        const auto* layout = dynamic_cast<const Layout*>(n);
        if (!layout || !layout->isClippingEnabled()) continue;
        const Vec2 p = layout->convertToNodeSpace(worldPoint);
        const Size& s = layout->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    }
    return true;
}

// Returns the nearest list above, so with nested lists only the inner one is told of the touch by
// this widget.
ListView* Widget::enclosingList() const {
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* list = dynamic_cast<ListView*>(n)) return list;
    return nullptr;
}

// Takes the press away without ending the touch: touchId_ stays, so moves still reach the widget
// and its list. The flag holds until the touch is over, so bringing the finger back does not
// restore the highlight and lifting it gives CANCELED.
void Widget::cancelPress() {
    pressStolen_ = true;
    setHighlighted(false);
}

void Widget::fire(TouchEventType type) {
    if (!touchCallback_) return;
    // The callback may remove this widget from the scene.
    retain();
    // Called through a copy, so the callback may replace touchCallback_ while it runs.
    auto callback = touchCallback_;
    callback(this, type);
    release();
}

// Accepts one touch at a time; returning false leaves the touch to other listeners. The list hears
// of the press before the widget's own callback does. pressStolen_ is cleared ahead of both, so a
// cancelPress() made by either of them holds.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (touchId_ >= 0 || !canReact() || !hitTest(p)) return false;
    pressStolen_ = false;
    touchId_ = touch->getID();
    touchBegan_ = touchMoved_ = p;
    setHighlighted(true);
    // Both the list and the callback can run code that removes this widget, so it is kept alive
    // until the handler has finished with its members.
    retain();
    if (propagate_)
        if (ListView* list = enclosingList()) list->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    fire(TouchEventType::BEGAN);
    release();
    return true;
}

// The list sees the move before the highlight is worked out, so a cancelPress() made there already
// counts for this same move.
void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMoved_ = touch->getLocation();
    retain();
    if (propagate_)
        if (ListView* list = enclosingList()) list->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    // Leaving the widget releases the press; coming back before lifting restores it.
    setHighlighted(!pressStolen_ && canReact() && hitTest(touchMoved_));
    fire(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchId_ = -1;
    touchEnded_ = touch->getLocation();
    retain();
    // Read before the highlight is cleared on the next line. The position is not tested again: if
    // the last move was outside, highlighted_ is already false and the release counts as
    // cancelled.
    const bool pressed = highlighted_ && !pressStolen_ && canReact();
    setHighlighted(false);
    if (propagate_)
        if (ListView* list = enclosingList())
            list->interceptTouchEvent(pressed ? TouchEventType::ENDED : TouchEventType::CANCELED, this, touch);
    if (pressed) {
        // A valid release runs the subclass hook first and the callback after it. The list has
        // been told before both.
        onReleased();
        fire(TouchEventType::ENDED);
    } else {
        fire(TouchEventType::CANCELED);
    }
    pressStolen_ = false;
    release();
}

// Never calls onReleased(), even with the finger still on the widget, so a cancelled touch does
// not act as a tap.
void Widget::onTouchCancelled(Touch* touch, Event*) {
    touchId_ = -1;
    touchEnded_ = touch->getLocation();
    retain();
    setHighlighted(false);
    if (propagate_)
        if (ListView* list = enclosingList()) list->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    fire(TouchEventType::CANCELED);
    pressStolen_ = false;
    release();
}

// ---- layout ------------------------------------------------------------------------------------

Layout* Layout::create() { return createAndInit<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // A panel is a container: it must not swallow touches meant for what lies below it.
    touchEnabled_ = false;
    return true;
}

void Layout::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    // Nothing is drawn until a background colour has been set; an opacity alone does not show one.
    if (!hasBg_ || !renderer) return;
    const Size& s = getContentSize();
    renderer->drawSolidRect(Rect(0, 0, s.width, s.height), nodeToWorld, Color4B(bgColor_, bgOpacity_), opacity);
}

// With clipping on, the clip covers the panel's own drawing and all its children. If nothing of
// the box can show, the whole subtree is skipped.
void Layout::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (!clipping_) {
        Widget::visit(renderer, parentToWorld, parentOpacity);
        return;
    }
    // Needed only to place the clip; Widget::visit() below is still given the parent's transform.
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    // Must stay a named local: its destructor restores the previous clip when the function
    // returns, after the children have been drawn.
    ScopedClip clip(renderer, world, getContentSize());
    if (clip.isEmpty()) return;
    Widget::visit(renderer, parentToWorld, parentOpacity);
}

}  // namespace eng::ui
