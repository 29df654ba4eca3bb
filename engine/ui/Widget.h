// Touch-driven widgets. A widget reacts only while it and every ancestor are visible
// and it is enabled. Each widget registers its own one-by-one touch listener (scene-graph
// priority, swallowing). A widget inside a list view also hands its touches to the list,
// so a drag that starts on an item still scrolls the list (and cancels the item's press).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Label.h"
#include "engine/core/Sprite.h"
#include "engine/events/Events.h"

namespace eng::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
enum class TextureResType { LOCAL, PLIST };

// Restricts drawing to an axis-aligned world rectangle (nested clips intersect);
// restores the previous clip when it goes out of scope. Rotated or skewed boxes are
// not clipped.
class ScopedClip {
public:
    ScopedClip(Renderer* renderer, const AffineTransform& nodeToWorld, const Size& size);
    ~ScopedClip();
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;
    bool isEmpty() const { return empty_; }

private:
    Renderer* renderer_ = nullptr;
    bool active_ = false, hadClip_ = false, empty_ = false;
    int prev_[4] = {0, 0, 0, 0};
};

// An image drawn as nine slices: corners keep their size, edges stretch along one axis,
// the centre along both. Without insets the middle third of each axis stretches.
class Scale9Image : public Node {
public:
    static Scale9Image* create(const std::string& file);
    static Scale9Image* create();
    bool init() override;
    ~Scale9Image() override;
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    Size getOriginalSize() const;
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets) { insets_ = insets; }
    const Rect& getCapInsets() const { return insets_; }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

protected:
    Texture2D* texture_ = nullptr;
    bool scale9_ = true;
    Rect insets_;
};

class ListView;

class Widget : public Node {
public:
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    static Widget* create();
    bool init() override;
    ~Widget() override;
    void onEnter() override;
    void onExit() override;
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // Hit test in world coordinates against the widget's own box, limited to the boxes of
    // clipping ancestors (a list item scrolled out of its list's box is not hit).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible in the tree, enabled and touch-enabled.
    bool canReact() const;
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // Whether touches on this widget are also handed to an enclosing list view.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }
    // Called by an enclosing list view when the touch turned into a scroll: the press
    // is over and the touch will end as cancelled.
    void cancelPress();

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged(bool) {}
    // Taps: what the widget does when a press ends inside it (radio, edit box).
    virtual void onReleased() {}
    void fire(TouchEventType type);
    ListView* enclosingList() const;
    void registerListener();
    bool enabled_ = true, touchEnabled_ = true, highlighted_ = false, swallow_ = true, propagate_ = true;
    bool pressStolen_ = false;
    int touchId_ = -1;  // the one touch a widget follows; other fingers are ignored
    ccWidgetTouchCallback touchCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    friend class ListView;
};

}  // namespace eng::ui
