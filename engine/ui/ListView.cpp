// List view: items laid out in a row or column inside an inner container that moves
// under the finger. A touch is a tap until it travels kScrollThreshold points; from then
// on it scrolls and can no longer select. Released with speed, the list glides on and
// slows down; beyond either end it springs back when bouncing is on.
#include <algorithm>
#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/ui/ListView.h"

namespace eng::ui {

namespace {
// The exponential decay bounds the glide: a release at 600 points/s is cut off at 8 points/s after
// about 1.4 s, having covered roughly (600 - 8) / 3, or 197 points.
constexpr float kDeceleration = 3.0f;     // 1/s: speed falls by e every third of a second
constexpr float kMinSpeed = 8.0f;         // points/s below which gliding stops
constexpr float kStopTouchSpeed = 60.0f;  // a touch on a list moving faster only stops it
constexpr float kBounceRate = 12.0f;      // 1/s: how fast an overscroll springs back
constexpr float kDragResistance = 0.5f;   // share of the finger's travel beyond an end
constexpr double kSampleWindow = 0.1;     // seconds of finger motion that set the release speed
constexpr float kMaxSpeed = 6000.0f;      // points/s: a jerk of the finger does not fling the list away

// With no clock, samples share the time 0, so handleRelease finds a zero time span and starts no
// glide.
double nowSeconds() {
    if (Clock* clock = Director::getInstance()->getClock()) return clock->monotonic();
    return 0;
}
}  // namespace

ListView* ListView::create() { return createAndInit<ListView>(); }

bool ListView::init() {
    if (!Layout::init()) return false;
    touchEnabled_ = true;
    clipping_ = true;
    inner_ = Node::create();
    if (!inner_) return false;
    // The qualified call goes straight to Node's version, past any override of addChild in
    // between.
    Node::addChild(inner_);
    // Gliding, springing back, animated scrolls and the fading of the scroll bar advance in
    // update, so without this the list would move under the finger but not on its own.
    scheduleUpdate();
    return true;
}

ListView::~ListView() {
    // Gives back the one reference per entry in items_ that insertCustomItem or makeItem took.
    for (Widget* item : items_) item->release();
}

void ListView::setDirection(ScrollView::Direction d) {
    direction_ = d;
    // The setters only mark the layout as stale. The next doLayout, run by update, visit, a press
    // or a jump, does the work, so several changes in a row cost one layout.
    layoutDirty_ = true;
}

void ListView::setItemsMargin(float m) {
    margin_ = m;
    layoutDirty_ = true;
}

void ListView::setGravity(Gravity g) {
    gravity_ = g;
    layoutDirty_ = true;
}

void ListView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    layoutDirty_ = true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, ssize_t(items_.size())); }

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // An item that already has a parent is refused, as is a custom item in a list made on demand,
    // whose positions assume the maker's consecutive indices.
    if (!item || item->getParent() || maker_) return;
    index = std::clamp<ssize_t>(index, 0, ssize_t(items_.size()));
    item->retain();
    items_.insert(items_.begin() + index, item);
    inner_->addChild(item);
    // Keeps the same item selected: with item 2 selected, an insertion at 2 makes it 3. An empty
    // selection stays -1, since index is at least 0 here.
    if (curSelected_ >= index) ++curSelected_;
    layoutDirty_ = true;
}

void ListView::setItemMaker(ssize_t count, ItemMaker make) {
    // Runs before the new maker is stored because it also clears maker_. A null `make` therefore
    // leaves an empty built list.
    removeAllItems();
    if (!make) return;
    maker_ = std::move(make);
    itemCount_ = std::max<ssize_t>(0, count);
    firstMade_ = 0;
    // Cleared before item 0 is made, so that a blank Layout put in for it does not inherit the
    // size used by a previous maker.
    itemSize_ = Size::ZERO;
    if (itemCount_ > 0)
        if (Widget* first = makeItem(0)) {
            itemSize_ = first->getBoundingBox().size;
            items_.push_back(first);
        }
    layoutDirty_ = true;
}

// Returns the item retained and attached to inner_, but neither positioned nor entered in items_.
// The caller must do both, or the reference taken here has no matching release.
Widget* ListView::makeItem(ssize_t index) {
    Widget* item = maker_(index);
    if (!item || item->getParent()) {
        // A gap keeps every later item at its own index.
        item = Layout::create();
        if (!item) return nullptr;
        item->setContentSize(itemSize_);
    }
    item->retain();
    inner_->addChild(item);
    return item;
}

// Takes a position in items_, not a list index, and leaves firstMade_ alone: a caller that drops
// from the front must move firstMade_ itself.
void ListView::dropItem(size_t local) {
    Widget* item = items_[local];
    items_.erase(items_.begin() + ssize_t(local));
    // The pressed widget may sit deep inside the item, so its chain of parents is searched.
    // Keeping the pointer would let a later handleMove call cancelPress on a widget that has gone
    // with its item.
    for (const Node* n = pressSender_; n; n = n->getParent())
        if (n == item) {
            pressSender_ = nullptr;
            break;
        }
    inner_->removeChild(item, true);
    // Comes last, because the list's own reference keeps the item alive through removeChild.
    item->release();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= getItemCount()) return;
    // Suppose items 10 to 19 exist. Removing 3 gives local -7: no node goes, but the run becomes 9
    // to 18. Removing 12 drops items_[2], and the nodes after it slide down one index. Removing 25
    // changes only the count.
    const ssize_t local = index - firstMade_;
    if (local >= 0 && local < ssize_t(items_.size())) dropItem(size_t(local));
    else if (local < 0) --firstMade_;  // every made item moves up one index
    // A built list needs no such step, as its count is the size of items_, which dropItem has
    // already reduced.
    if (maker_) --itemCount_;
    if (heldIndex_ == index) heldIndex_ = -1;
    else if (heldIndex_ > index) --heldIndex_;
    if (curSelected_ == index) curSelected_ = -1;
    else if (curSelected_ > index) --curSelected_;
    layoutDirty_ = true;
}

void ListView::removeAllItems() {
    while (!items_.empty()) dropItem(items_.size() - 1);
    // Clearing the maker makes this a built list again, where firstMade_ has to be 0 for getItem
    // and getIndex to map indices directly onto items_.
    maker_ = nullptr;
    itemCount_ = 0;
    firstMade_ = 0;
    heldIndex_ = -1;
    curSelected_ = -1;
    layoutDirty_ = true;
}

Widget* ListView::getItem(ssize_t index) const {
    // If the run starts at 10, index 12 is items_[2]. An index outside the run gives null even
    // when it is a valid item of the list.
    const ssize_t local = index - firstMade_;
    return local >= 0 && local < ssize_t(items_.size()) ? items_[size_t(local)] : nullptr;
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : firstMade_ + ssize_t(it - items_.begin());
}

ssize_t ListView::itemHolding(const Node* node) const {
    // Climbs until the node is a direct child of inner_, the level at which items live. A node
    // outside the inner container runs out of parents and ends as null, hence -1.
    for (; node && node->getParent() != inner_; node = node->getParent()) {}
    return node ? getIndex(static_cast<Widget*>(const_cast<Node*>(node))) : -1;
}

// ---- layout ------------------------------------------------------------------------------------

void ListView::placeAcross(Vec2& target, const Size& item, const Size& inner) const {
    // Sets just the coordinate across the scroll direction and leaves the other to the caller.
    // With y pointing up, an item 40 high in an inner height of 100 gets y 60 for TOP, 30 for
    // centred and 0 for BOTTOM. A gravity meant for the other direction falls through to centred.
    if (horizontal()) {
        switch (gravity_) {
            case Gravity::TOP: target.y = inner.height - item.height; break;
            case Gravity::BOTTOM: target.y = 0; break;
            default: target.y = (inner.height - item.height) / 2; break;
        }
    } else {
        switch (gravity_) {
            case Gravity::LEFT: target.x = 0; break;
            case Gravity::RIGHT: target.x = inner.width - item.width; break;
            default: target.x = (inner.width - item.width) / 2; break;
        }
    }
}

void ListView::doLayout() {
    if (maker_) {
        layoutOnDemand();
        return;
    }
    // With nothing marked stale, the pass costs one size comparison per item and stops at the
    // first difference, which makes it cheap enough to run from both update and visit.
    if (!layoutDirty_) {
        // An item that changed its size after it was added moves its neighbours.
        for (size_t i = 0; i < items_.size() && !layoutDirty_; ++i)
            layoutDirty_ = i >= laidOutSizes_.size() || items_[i]->getBoundingBox().size != laidOutSizes_[i];
        if (!layoutDirty_) return;
    }
    // Cleared before any work because setOffset below can call a scroll listener. A layout that
    // listener requests stays pending instead of being wiped, and a doLayout it calls does not
    // start this pass over.
    layoutDirty_ = false;
    laidOutSizes_.clear();
    for (Widget* item : items_) laidOutSizes_.push_back(item->getBoundingBox().size);
    const Size view = getContentSize();
    // Keep the distance scrolled from the start across a relayout.
    const float oldInnerLen = horizontal() ? inner_->getContentSize().width : inner_->getContentSize().height;
    // For a vertical list this is the distance with its sign reversed. Take a view of 400 and an
    // inner length growing from 1000 to 1200: position -500 gives -600 + 500 = -100, and the new
    // position is -800 + 100 = -700, still 100 points below the top.
    const float scrolledFromStart =
        horizontal() ? -inner_->getPosition().x : (view.height - oldInnerLen) - inner_->getPosition().y;

    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Rect b = items_[i]->getBoundingBox();
        total += horizontal() ? b.size.width : b.size.height;
        // The margin goes between items, not after the last: three items of 50 with margin 10
        // total 170.
        if (i + 1 < items_.size()) total += margin_;
    }
    // The inner container is at least as long as the view, so a short list has no scroll range. In
    // a vertical list of 170 points in a view of 400, the first item hangs from y 400, not from
    // 170.
    const Size innerSize = horizontal() ? Size(std::max(view.width, total), view.height)
                                        : Size(view.width, std::max(view.height, total));
    inner_->setContentSize(innerSize);

    float cursor = horizontal() ? 0 : innerSize.height;
    for (Widget* item : items_) {
        const Rect b = item->getBoundingBox();
        Vec2 target;
        if (horizontal()) {
            target.x = cursor;
            cursor += b.size.width + margin_;
        } else {
            target.y = cursor - b.size.height;
            cursor -= b.size.height + margin_;
        }
        placeAcross(target, b.size, innerSize);
        // Moves the item by the gap between its present box corner and the wanted one, so the
        // item's anchor point does not matter.
        item->setPosition(item->getPosition() + (target - b.origin));
    }
    if (horizontal()) inner_->setPosition(Vec2(-scrolledFromStart, 0));
    else inner_->setPosition(Vec2(0, (view.height - innerSize.height) - scrolledFromStart));
    if (!dragging_) clampWhenNoBounce();
    // Items that shrank or went away can leave the old position past the new end. An overscroll
    // still springs back smoothly on ordinary frames, because those return earlier, with no layout
    // pending.
    if (offset() > maxOffset() || offset() < minOffset()) setOffset(std::clamp(offset(), minOffset(), maxOffset()));
}

// ---- items made on demand ---------------------------------------------------------------

Rect ListView::slotRect(ssize_t index) const {
    const Size inner = inner_->getContentSize();
    // Positions follow from the index alone. With items 50 high, margin 10 and an inner height of
    // 1000, item 3 lies 180 from the start, so its y is 1000 - 180 - 50 = 770.
    const float along = float(index) * ((horizontal() ? itemSize_.width : itemSize_.height) + margin_);
    Vec2 origin = horizontal() ? Vec2(along, 0) : Vec2(0, inner.height - along - itemSize_.height);
    placeAcross(origin, itemSize_, inner);
    return Rect(origin.x, origin.y, itemSize_.width, itemSize_.height);
}

void ListView::layoutOnDemand() {
    if (layoutDirty_) {
        layoutDirty_ = false;
        const Size view = getContentSize();
        const float oldInnerLen = horizontal() ? inner_->getContentSize().width : inner_->getContentSize().height;
        const float scrolledFromStart =
            horizontal() ? -inner_->getPosition().x : (view.height - oldInnerLen) - inner_->getPosition().y;
        const float len = horizontal() ? itemSize_.width : itemSize_.height;
        const float total = itemCount_ > 0 ? float(itemCount_) * len + float(itemCount_ - 1) * margin_ : 0;
        const Size innerSize = horizontal() ? Size(std::max(view.width, total), view.height)
                                            : Size(view.width, std::max(view.height, total));
        inner_->setContentSize(innerSize);
        // Vertical slots are measured down from the top of the inner container, so a change in its
        // height shifts each made item, as does a removal before it.
        for (size_t i = 0; i < items_.size(); ++i) {
            Widget* item = items_[i];
            const Rect b = item->getBoundingBox();
            item->setPosition(item->getPosition() + (slotRect(firstMade_ + ssize_t(i)).origin - b.origin));
        }
        if (horizontal()) inner_->setPosition(Vec2(-scrolledFromStart, 0));
        else inner_->setPosition(Vec2(0, (view.height - innerSize.height) - scrolledFromStart));
        if (!dragging_) clampWhenNoBounce();
        if (offset() > maxOffset() || offset() < minOffset()) setOffset(std::clamp(offset(), minOffset(), maxOffset()));
    }
    fillView();
}

// The items from a view's length before the view to a view's length after it exist; made
// items stay until they are two view lengths away, so a small scroll back and forth
// neither makes nor drops anything.
void ListView::fillView() {
    // While a layout is pending, the inner size and the slots may be out of date. layoutOnDemand
    // clears the flag first and then calls this itself.
    if (!maker_ || layoutDirty_) return;
    const float stride = (horizontal() ? itemSize_.width : itemSize_.height) + margin_;
    // An empty run, lo 0 and hi -1, remains when there are no items or no positive stride. The
    // steps below then drop whatever exists and make nothing.
    ssize_t lo = 0, hi = -1;  // the run of indices that should exist
    if (itemCount_ > 0 && stride > 0) {
        const float viewLen = axis(Vec2(getContentSize().width, getContentSize().height));
        const float innerLen = axis(Vec2(inner_->getContentSize().width, inner_->getContentSize().height));
        const float start = horizontal() ? -offset() : innerLen + offset() - viewLen;  // scrolled from the start
        const auto indexAt = [&](float along) {
            // Clamped before the conversion to an integer: an overscroll makes `along` negative or
            // larger than the list, and still yields an existing index.
            return ssize_t(std::clamp(std::floor(along / stride), 0.0f, float(itemCount_ - 1)));
        };
        // Example with stride 60 and view length 400: pad is 7. Scrolled 6000 points into a long
        // list, the view spans items 100 to 106, so 93 to 113 must exist, while nodes already made
        // are kept from 86 up to 120.
        const ssize_t pad = ssize_t(std::ceil(viewLen / stride));
        const ssize_t first = indexAt(start), last = indexAt(start + viewLen);
        lo = std::max<ssize_t>(0, first - pad);
        hi = std::min(itemCount_ - 1, last + pad);
        if (!items_.empty()) {
            const ssize_t madeLo = firstMade_, madeHi = firstMade_ + ssize_t(items_.size()) - 1;
            lo = std::min(lo, std::max(madeLo, first - 2 * pad));
            hi = std::max(hi, std::min(madeHi, last + 2 * pad));
        }
        // The run has to stay consecutive, so keeping the held item also keeps or makes the items
        // between it and the view.
        if (heldIndex_ >= 0) {
            lo = std::min(lo, heldIndex_);
            hi = std::max(hi, heldIndex_);
        }
    }
    const ssize_t madeHi = firstMade_ + ssize_t(items_.size()) - 1;
    // After a jump the old run may not touch the new one. Starting afresh at lo avoids making
    // every item in between: going from items 0 to 10 to items 500 to 520 makes 21 items, not 510.
    if (items_.empty() || hi < firstMade_ || lo > madeHi) {
        while (!items_.empty()) dropItem(items_.size() - 1);
        firstMade_ = lo;
    }
    while (!items_.empty() && firstMade_ < lo) {
        dropItem(0);
        ++firstMade_;
    }
    while (!items_.empty() && firstMade_ + ssize_t(items_.size()) - 1 > hi) dropItem(items_.size() - 1);
    const auto put = [&](Widget* item, ssize_t index) {
        const Rect b = item->getBoundingBox();
        item->setPosition(item->getPosition() + (slotRect(index).origin - b.origin));
    };
    // firstMade_ moves only once the item is in place, so leaving early keeps items_ and
    // firstMade_ in step.
    while (firstMade_ > lo) {
        Widget* item = makeItem(firstMade_ - 1);
        if (!item) return;
        put(item, firstMade_ - 1);
        items_.insert(items_.begin(), item);
        --firstMade_;
    }
    while (firstMade_ + ssize_t(items_.size()) - 1 < hi) {
        const ssize_t index = firstMade_ + ssize_t(items_.size());
        Widget* item = makeItem(index);
        if (!item) return;
        put(item, index);
        items_.push_back(item);
    }
}

Size ListView::getInnerContainerSize() const { return inner_->getContentSize(); }
Vec2 ListView::getInnerContainerPosition() const { return inner_->getPosition(); }

// Unlike setOffset, this sets both coordinates, does not limit them to the scroll range and fires
// SCROLLING even if nothing changed.
void ListView::setInnerContainerPosition(const Vec2& p) {
    inner_->setPosition(p);
    fillView();
    fireScroll(ScrollEventType::SCROLLING);
}

// Offsets run from this value up to 0. With a view of 400 and an inner length of 1000 the range is
// -600 to 0. For a vertical list -600 shows the top and 0 the bottom; for a horizontal one 0 shows
// the left end and -600 the right.
float ListView::minOffset() const {
    const Size view = getContentSize();
    const Size in = inner_->getContentSize();
    return horizontal() ? std::min(0.0f, view.width - in.width) : std::min(0.0f, view.height - in.height);
}

float ListView::maxOffset() const { return 0; }

float ListView::offset() const { return axis(inner_->getPosition()); }

void ListView::setOffset(float value) {
    const Vec2 p = inner_->getPosition();
    // update calls this every idle frame, so without the early return an idle list would keep
    // firing SCROLLING and its bar would never fade.
    if (axis(p) == value) return;
    inner_->setPosition(horizontal() ? Vec2(value, p.y) : Vec2(p.x, value));
    // Comes before the event, so that a listener finds the items of the new position already made.
    fillView();
    scrollBarAlpha_ = 1;
    fireScroll(ScrollEventType::SCROLLING);
}

void ListView::clampWhenNoBounce() {
    if (!bounce_) setOffset(std::clamp(offset(), minOffset(), maxOffset()));
}

bool ListView::isAutoScrolling() const {
    // The half point of tolerance matches the distance at which update snaps a springing list onto
    // its end.
    return animating_ || std::fabs(speed_) > 0 || offset() > maxOffset() + 0.5f || offset() < minOffset() - 0.5f;
}

// ---- jumps -------------------------------------------------------------------------------------

void ListView::jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    // Item boxes and the scroll range must be current before the target is worked out from them.
    doLayout();
    if (index < 0 || index >= getItemCount()) return;
    Widget* item = getItem(index);
    // The target of a list made on demand may not exist as a node yet, so its computed slot is
    // used. The move itself makes the item.
    const Rect b = maker_ ? slotRect(index) : item ? item->getBoundingBox() : Rect();
    if (!maker_ && !item) return;
    // To put the top of an item (y 770, height 50) at the top of a view 400 high, both y ratios
    // are 1: the item point is 820, the wanted point 400, and the offset becomes -420.
    const Vec2 itemPoint(b.origin.x + b.size.width * itemAnchor.x, b.origin.y + b.size.height * itemAnchor.y);
    const Size view = getContentSize();
    const Vec2 wanted(view.width * positionRatioInView.x, view.height * positionRatioInView.y);
    animating_ = false;
    speed_ = 0;
    setOffset(std::clamp(axis(wanted - itemPoint), minOffset(), maxOffset()));
}

void ListView::scrollToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor, float time) {
    const float from = offset();
    // Jumps to learn the clamped destination, then returns to the start and lets update animate
    // between the two. The detour can fire SCROLLING twice. An index out of range does not jump.
    jumpToItem(index, positionRatioInView, itemAnchor);
    const float to = offset();
    if (time <= 0 || from == to) return;
    setOffset(from);
    animating_ = true;
    animFrom_ = from;
    animTo_ = to;
    animTime_ = time;
    animElapsed_ = 0;
}

void ListView::jumpToTop() {
    doLayout();
    speed_ = 0;
    animating_ = false;
    // The top is the lower bound because y points up. In a horizontal list the call just stops the
    // motion, and the other three jumps treat the wrong direction likewise.
    if (!horizontal()) setOffset(minOffset());
}

void ListView::jumpToBottom() {
    doLayout();
    speed_ = 0;
    animating_ = false;
    if (!horizontal()) setOffset(maxOffset());
}

void ListView::jumpToLeft() {
    doLayout();
    speed_ = 0;
    animating_ = false;
    if (horizontal()) setOffset(maxOffset());
}

void ListView::jumpToRight() {
    doLayout();
    speed_ = 0;
    animating_ = false;
    if (horizontal()) setOffset(minOffset());
}

// ---- touches -------------------------------------------------------------------------------------

ssize_t ListView::itemIndexAtWorld(const Vec2& worldPoint) const {
    // Item boxes are in the inner container's space, so the point is converted once. A point on a
    // margin hits nothing, and where items overlap the first in order wins.
    const Vec2 p = inner_->convertToNodeSpace(worldPoint);
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isVisible() && items_[i]->getBoundingBox().containsPoint(p)) return firstMade_ + ssize_t(i);
    return -1;
}

void ListView::fireList(EventType type) {
    if (!listCallback_) return;
    // The listener may release the last outside reference to the list or replace itself while
    // running. The extra reference and the copied callback keep both alive until the call returns.
    retain();
    auto callback = listCallback_;
    callback(this, type);
    release();
}

void ListView::fireScroll(ScrollEventType type) {
    if (!scrollCallback_) return;
    retain();
    auto callback = scrollCallback_;
    callback(this, type);
    release();
}

void ListView::handlePress(const Vec2& worldPoint, Widget* sender) {
    // Shared by touches on the list itself, which pass no sender, and touches forwarded from
    // widgets inside it. The layout comes first so that the hit test sees current boxes.
    doLayout();
    // A finger put on a gliding list stops it; that touch is not a tap on an item.
    pressSelects_ = !(std::fabs(speed_) > kStopTouchSpeed || animating_);
    // Reset only after pressSelects_ has read it. A list gliding at 100 points/s just stops; at 40
    // it stops and the touch can still select.
    speed_ = 0;
    animating_ = false;
    dragging_ = true;
    moved_ = false;
    pressSender_ = sender;
    heldIndex_ = maker_ && sender ? itemHolding(sender) : -1;
    dragStart_ = lastPoint_ = worldPoint;
    samples_.clear();
    samples_.push_back({nowSeconds(), offset()});
    animFrom_ = offset();  // offset at the press, the base of the drag
    pressIndex_ = pressSelects_ ? itemIndexAtWorld(worldPoint) : -1;
    if (!pressSelects_ && sender) sender->cancelPress();
    // Kept so that a press that turns into a scroll or is cancelled can put the old selection
    // back.
    selectedBeforePress_ = curSelected_;
    if (pressIndex_ >= 0) {
        curSelected_ = pressIndex_;
        fireList(EventType::ON_SELECTED_ITEM_START);
    }
}

void ListView::handleMove(const Vec2& worldPoint) {
    if (!dragging_) return;
    lastPoint_ = worldPoint;
    const Vec2 travel = worldPoint - dragStart_;
    // The length counts travel in both directions, so a sideways slip also ends the tap. Exactly
    // 10 points is still a tap, and once moved_ is set, returning to the start does not undo it.
    if (!moved_ && travel.length() > kScrollThreshold) {
        moved_ = true;
        if (pressSender_) pressSender_->cancelPress();
        if (pressIndex_ >= 0) curSelected_ = selectedBeforePress_;
        pressIndex_ = -1;
    }
    if (!moved_) return;
    // The whole travel since the press moves the list, so the first points are not lost.
    float target = animFrom_ + axis(travel);
    const float lo = minOffset(), hi = maxOffset();
    if (bounce_) {
        // With a range of -600 to 0, a target of 40 becomes 20 and one of -700 becomes -650.
        if (target > hi) target = hi + (target - hi) * kDragResistance;
        if (target < lo) target = lo + (target - lo) * kDragResistance;
    } else {
        target = std::clamp(target, lo, hi);
    }
    setOffset(target);
    const double now = nowSeconds();
    // The trimming below drops the oldest sample while the next one is itself outside the window.
    // With samples at 0, 0.05, 0.12 and 0.2 s, only the first goes, leaving a span of 0.15 s, and
    // two samples always remain.
    samples_.push_back({now, offset()});
    while (samples_.size() > 2 && now - samples_[1].time >= kSampleWindow) samples_.erase(samples_.begin());
}

void ListView::handleRelease(const Vec2& worldPoint, bool cancelled) {
    if (!dragging_) return;
    dragging_ = false;
    dragTouch_ = -1;
    // A tap must be lifted over the item it began on. This is worked out before the press state is
    // cleared.
    const bool tap = !moved_ && !cancelled && pressIndex_ >= 0 && itemIndexAtWorld(worldPoint) == pressIndex_;
    pressSender_ = nullptr;
    heldIndex_ = -1;
    if (moved_ && inertia_ && samples_.size() >= 2) {
        const double now = nowSeconds();
        // Only recent motion counts: a finger that rested before lifting leaves no speed.
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        const double span = last.time - first.time;
        // Moving from -500 to -440 within 0.1 s gives 600 points/s. The minimum span avoids
        // dividing by zero when samples share a time. If the test fails, speed_ keeps the 0 set by
        // the press.
        if (span > 1e-6 && now - last.time < kSampleWindow)
            speed_ = std::clamp(float((last.offset - first.offset) / span), -kMaxSpeed, kMaxSpeed);
        if (std::fabs(speed_) < kMinSpeed) speed_ = 0;
    }
    samples_.clear();
    if (tap) {
        curSelected_ = pressIndex_;
        // Cleared before the event, so a listener that scrolls or removes items acts on a touch
        // that is already over.
        pressIndex_ = -1;
        fireList(EventType::ON_SELECTED_ITEM_END);
    } else if (pressIndex_ >= 0) {
        curSelected_ = selectedBeforePress_;
        pressIndex_ = -1;
    }
}

// One finger drives the list; a second one, on the list or on an item, is ignored by it.
void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!touchEnabled_ || !enabled_) return;
    const Vec2 p = touch->getLocation();
    if (type == TouchEventType::BEGAN) {
        if (dragging_) return;
        dragTouch_ = touch->getID();
        handlePress(p, sender);
        return;
    }
    // dragTouch_ names the finger that started the drag; events of any other finger stop here.
    if (!dragging_ || touch->getID() != dragTouch_) return;
    switch (type) {
        case TouchEventType::MOVED: handleMove(p); break;
        case TouchEventType::ENDED: handleRelease(p, false); break;
        default: handleRelease(p, true); break;
    }
}

bool ListView::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (dragging_ || !canReact() || !hitTest(p)) return false;
    touchBegan_ = p;
    dragTouch_ = touch->getID();
    handlePress(p, nullptr);
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != dragTouch_) return;
    touchMoved_ = touch->getLocation();
    handleMove(touchMoved_);
}

void ListView::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != dragTouch_) return;
    touchEnded_ = touch->getLocation();
    // A list that can no longer react when the finger lifts treats the release as a cancellation,
    // so nothing is selected.
    handleRelease(touchEnded_, !canReact());
}

void ListView::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() != dragTouch_) return;
    touchEnded_ = touch->getLocation();
    handleRelease(touchEnded_, true);
}

void ListView::onExit() {
    // A drag in progress never ends once the list has left the scene.
    dragging_ = false;
    pressSender_ = nullptr;
    heldIndex_ = -1;
    dragTouch_ = -1;
    Layout::onExit();
}

// ---- motion ---------------------------------------------------------------------------------------

void ListView::update(float dt) {
    // Runs before the bounds are read, so that the motion below is limited by the current items.
    doLayout();
    if (dt <= 0) return;
    // A fully shown bar fades out in half a second once the list rests.
    if (scrollBarAlpha_ > 0 && !dragging_ && !isAutoScrolling()) scrollBarAlpha_ = std::max(0.0f, scrollBarAlpha_ - dt * 2);
    if (dragging_) return;
    const float lo = minOffset(), hi = maxOffset();
    if (animating_) {
        animElapsed_ += dt;
        const float t = std::min(1.0f, animElapsed_ / animTime_);
        // Fast start, slow finish: at half the time, 1 - 0.125 = 0.875 of the way is done.
        // animTime_ is above 0 here, since scrollToItem starts no animation otherwise.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        setOffset(animFrom_ + (animTo_ - animFrom_) * eased);
        if (t >= 1) {
            // Cleared before the event, so that an animated scroll started by the listener is not
            // switched off again.
            animating_ = false;
            fireScroll(ScrollEventType::AUTOSCROLL_ENDED);
        }
        return;
    }
    // Read before anything moves, so that the last line can tell the frame on which the motion
    // stops and report its end once.
    const bool wasMoving = isAutoScrolling();
    float pos = offset();
    if (speed_ != 0) {
        pos += speed_ * dt;
        speed_ *= std::exp(-kDeceleration * dt);
        if (pos > hi || pos < lo) {
            // Beyond an end the two decays add up to a rate of 3 + 24 = 27 per second, nine times
            // the normal braking.
            if (bounce_) {
                // Overshoot loses speed quickly before springing back.
                speed_ *= std::exp(-kBounceRate * 2 * dt);
            } else {
                pos = std::clamp(pos, lo, hi);
                speed_ = 0;
                fireScroll(horizontal() ? (pos == hi ? ScrollEventType::SCROLL_TO_LEFT : ScrollEventType::SCROLL_TO_RIGHT)
                                        : (pos == hi ? ScrollEventType::SCROLL_TO_BOTTOM : ScrollEventType::SCROLL_TO_TOP));
            }
        }
        if (std::fabs(speed_) < kMinSpeed) speed_ = 0;
    }
    if (speed_ == 0 && (pos > hi || pos < lo)) {
        const float bound = pos > hi ? hi : lo;
        // The distance shrinks by the same share per unit of time whatever the frame length: 100
        // points beyond the end become about 30 after 0.1 s. Since this curve alone would not
        // reach the end, the last half point is snapped.
        pos = bound + (pos - bound) * std::exp(-kBounceRate * dt);
        if (std::fabs(pos - bound) < 0.5f) {
            pos = bound;
            fireScroll(horizontal() ? (bound == hi ? ScrollEventType::BOUNCE_LEFT : ScrollEventType::BOUNCE_RIGHT)
                                    : (bound == hi ? ScrollEventType::BOUNCE_BOTTOM : ScrollEventType::BOUNCE_TOP));
        }
    }
    setOffset(pos);
    if (wasMoving && !isAutoScrolling()) fireScroll(ScrollEventType::AUTOSCROLL_ENDED);
}

// ---- drawing -------------------------------------------------------------------------------------

void ListView::draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity) {
    Layout::draw(renderer, nodeToWorld, opacity);
}

void ListView::visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    // Picks up changes made since the last update, so that they are not drawn a frame late.
    doLayout();
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    ScopedClip clip(renderer, world, clipping_ ? getContentSize() : Size::ZERO);
    if (clipping_ && clip.isEmpty()) return;
    // Items wholly outside the box are skipped for this pass (their visibility is
    // restored before anyone can observe it): a long list costs what its visible part costs.
    const Size view = getContentSize();
    const Rect box(0, 0, view.width, view.height);
    std::vector<Widget*> culled;
    if (clipping_) {
        const Vec2 origin = inner_->getPosition();
        for (Widget* item : items_) {
            // Items hidden by their owner are left out of `culled`; otherwise the restoring loop
            // would make them visible.
            if (!item->isVisible()) continue;
            Rect b = item->getBoundingBox();
            b.origin += origin;
            if (!b.intersectsRect(box)) {
                item->visible_ = false;  // directly: a widget's setVisible may have side effects
                culled.push_back(item);
            }
        }
    }
    Node::visit(renderer, parentToWorld, parentOpacity);
    for (Widget* item : culled) item->visible_ = true;

    // Drawn after the children, so the bar lies over the items.
    if (scrollBar_ && scrollBarAlpha_ > 0 && renderer) {
        const Size in = inner_->getContentSize();
        const float viewLen = horizontal() ? view.width : view.height;
        const float innerLen = horizontal() ? in.width : in.height;
        if (innerLen > viewLen + 0.5f) {
            // A view of 400 over an inner length of 1000 gives a bar of 160. The minimum of 12
            // keeps it visible in very long lists.
            const float barLen = std::max(12.0f, viewLen * viewLen / innerLen);
            const float range = maxOffset() - minOffset();
            // With a range of 600, offset -150 gives 0.25. A vertical list at its top has offset
            // -600 and so progress 1, which puts the bar at the upper end because y points up. The
            // clamp keeps the bar in its track during an overscroll.
            const float progress = range > 0 ? std::clamp((maxOffset() - offset()) / range, 0.0f, 1.0f) : 0;
            const uint8_t alpha = uint8_t(std::clamp(scrollBarAlpha_, 0.0f, 1.0f) * 200);
            // The bar is not a child node, so the list's opacity and its parent's are combined by
            // hand: 128 and 128 give 64.
            const uint8_t op = uint8_t(unsigned(getOpacity()) * parentOpacity / 255);
            Rect bar;
            if (horizontal()) {
                const float x0 = scrollBarOffset_.x, usable = view.width - 2 * scrollBarOffset_.x - barLen;
                bar = Rect(x0 + usable * progress, scrollBarOffset_.y, barLen, scrollBarWidth_);
            } else {
                // Vertical lists start at the top: progress 0 puts the bar at the top.
                const float usable = view.height - 2 * scrollBarOffset_.y - barLen;
                bar = Rect(view.width - scrollBarOffset_.x - scrollBarWidth_, scrollBarOffset_.y + usable * progress,
                           scrollBarWidth_, barLen);
            }
            renderer->drawSolidRect(bar, world, Color4B(scrollBarColor_, alpha), op);
        }
    }
}

}  // namespace eng::ui
