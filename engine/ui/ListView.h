// The scrolling list of the screens and its scroll-view enums.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
};

// A scrolling list of items (widgets). A drag beyond a few points scrolls and never
// selects; a tap selects the item under the finger. Items are laid out in order along
// the direction with the item margin between them; the inner container moves.
class ListView : public Layout {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class ScrollEventType { SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING,
                                 BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, AUTOSCROLL_ENDED };
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;
    using ccScrollViewCallback = std::function<void(Ref* sender, ScrollEventType type)>;
    // Travel (points) after which a touch is a scroll rather than a tap.
    static constexpr float kScrollThreshold = 10.0f;
    static ListView* create();
    bool init() override;
    ~ListView() override;
    void setDirection(ScrollView::Direction d);
    ScrollView::Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool b) { inertia_ = b; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity g);
    void setScrollBarEnabled(bool e) { scrollBar_ = e; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setScrollBarPositionFromCorner(const Vec2& offset) { scrollBarOffset_ = offset; }
    Vec2 getScrollBarPositionFromCorner() const { return scrollBarOffset_; }
    void setScrollBarColor(const Color3B& c) { scrollBarColor_ = c; }
    void setScrollBarWidth(float w) { scrollBarWidth_ = w; }
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem() { removeItem(ssize_t(items_.size()) - 1); }
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(Widget* item) const;
    // Scrolls at once so that item `index`'s point `itemAnchor` sits at `positionRatioInView`
    // of the view (clamped to the scrollable range).
    void jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);
    void scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float time = 1.0f);
    void jumpToTop(); void jumpToBottom(); void jumpToLeft(); void jumpToRight();
    ssize_t getCurSelectedIndex() const { return curSelected_; }
    void addEventListener(ccListViewCallback cb) { listCallback_ = std::move(cb); }
    void addScrollViewEventListener(ccScrollViewCallback cb) { scrollCallback_ = std::move(cb); }
    void setContentSize(const Size& size) override;
    Node* getInnerContainer() const { return inner_; }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& p);
    Size getInnerContainerSize() const;
    // True while the list moves on its own (inertia, bounce back or an animated scroll).
    bool isAutoScrolling() const;
    bool isDragging() const { return dragging_; }
    void doLayout();
    void requestDoLayout() { layoutDirty_ = true; }
    void update(float dt) override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) override;

    // Touches of widgets inside the list arrive here too (see Widget).
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool horizontal() const { return direction_ == ScrollView::Direction::HORIZONTAL; }
    float axis(const Vec2& v) const { return horizontal() ? v.x : v.y; }
    // Scroll range of the inner container's position along the axis.
    float minOffset() const;
    float maxOffset() const;
    float offset() const;
    void setOffset(float value);
    ssize_t itemIndexAtWorld(const Vec2& worldPoint) const;
    void handlePress(const Vec2& worldPoint, Widget* sender);
    void handleMove(const Vec2& worldPoint);
    void handleRelease(const Vec2& worldPoint, bool cancelled);
    void fireList(EventType type);
    void fireScroll(ScrollEventType type);
    void clampWhenNoBounce();

    ScrollView::Direction direction_ = ScrollView::Direction::VERTICAL;
    bool bounce_ = false, inertia_ = true, scrollBar_ = true;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_VERTICAL;
    Vec2 scrollBarOffset_;
    Color3B scrollBarColor_ = Color3B(52, 65, 87);
    float scrollBarWidth_ = 4;
    std::vector<Widget*> items_;
    Node* inner_ = nullptr;
    ssize_t curSelected_ = -1;
    ccListViewCallback listCallback_;
    ccScrollViewCallback scrollCallback_;
    bool layoutDirty_ = true;
    std::vector<Size> laidOutSizes_;  // item sizes at the last layout, to notice changes
    // Scroll state.
    Vec2 velocity_;
    bool dragging_ = false, moved_ = false, pressSelects_ = false;
    Widget* pressSender_ = nullptr;
    int dragTouch_ = -1;
    Vec2 dragStart_, lastPoint_;
    ssize_t pressIndex_ = -1, selectedBeforePress_ = -1;
    struct Sample { double time; float offset; };
    std::vector<Sample> samples_;
    float speed_ = 0;  // along the axis, points per second
    // Animated scroll (scrollToItem).
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animElapsed_ = 0;
    float scrollBarAlpha_ = 0;
};

}  // namespace eng::ui
