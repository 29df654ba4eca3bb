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
//
// A list is either built (every item added as a node up front) or made on demand
// (setItemMaker): then only the items in or near the view exist as nodes, made as they
// come near and dropped once well past, so a list of any length costs what its view
// shows. Indices, selection, jumps and the scroll extent count every item either way.
class ListView : public Layout {
public:
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    enum class ScrollEventType { SCROLL_TO_TOP, SCROLL_TO_BOTTOM, SCROLL_TO_LEFT, SCROLL_TO_RIGHT, SCROLLING,
                                 BOUNCE_TOP, BOUNCE_BOTTOM, BOUNCE_LEFT, BOUNCE_RIGHT, AUTOSCROLL_ENDED };
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;
    using ccScrollViewCallback = std::function<void(Ref* sender, ScrollEventType type)>;
    // Makes the item shown at an index; it may return null for an item it cannot make.
    using ItemMaker = std::function<Widget*(ssize_t index)>;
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
    // Built lists only: a list made on demand refuses custom items.
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    // Replaces the items by `count` items made on demand by `make`. Every item takes the
    // size of item 0 (made at once to measure it), so positions are computed, not laid
    // out one by one. removeItem(i) tells the list that the maker's item i is gone.
    void setItemMaker(ssize_t count, ItemMaker make);
    bool isMadeOnDemand() const { return bool(maker_); }
    void removeItem(ssize_t index);
    void removeLastItem() { removeItem(getItemCount() - 1); }
    void removeAllItems();  // also turns a list made on demand back into a built one
    ssize_t getItemCount() const { return maker_ ? itemCount_ : ssize_t(items_.size()); }
    // The item at `index` while it exists as a node (always in a built list; in a list
    // made on demand only near the view, e.g. after jumpToItem), else null.
    Widget* getItem(ssize_t index) const;
    // The items that exist as nodes, in order: all of a built list; in a list made on
    // demand those from getFirstMadeIndex() on.
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getFirstMadeIndex() const { return firstMade_; }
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
    // List made on demand: the box of item `index` in the inner container, and the items
    // made or dropped so that those in or near the view exist.
    Rect slotRect(ssize_t index) const;
    void layoutOnDemand();
    void fillView();
    Widget* makeItem(ssize_t index);
    void dropItem(size_t local);
    // Index of the item holding `node` (the item itself or a widget inside it), or -1.
    ssize_t itemHolding(const Node* node) const;
    void placeAcross(Vec2& target, const Size& item, const Size& inner) const;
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
    // Made on demand: the maker, how many items there are, the index of items_[0] (items_
    // always holds a run of consecutive indices), and the size every item has.
    ItemMaker maker_;
    ssize_t itemCount_ = 0, firstMade_ = 0;
    Size itemSize_;
    // The item whose widget holds the finger: it must stay a node until the touch ends,
    // or the rest of the touch would never reach the list.
    ssize_t heldIndex_ = -1;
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
