#include "engine/events/Events.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace eng {

// ---- Touch ------------------------------------------------------------------------------

void Touch::setTouchInfo(int id, const Vec2& viewPoint) {
    id_ = id;
    prevPoint_ = started_ ? point_ : viewPoint;
    point_ = viewPoint;
    if (!started_) {
        startPoint_ = viewPoint;
        started_ = true;
    }
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(prevPoint_); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(startPoint_); }

// ---- listeners -------------------------------------------------------------------------------

template <class T>
static T* autoreleased(T* l) {
    if (l) l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new (std::nothrow) EventListenerTouchOneByOne());
}
EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new (std::nothrow) EventListenerTouchAllAtOnce());
}
EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new (std::nothrow) EventListenerKeyboard());
}

// ---- dispatcher -------------------------------------------------------------------------------
// Listeners hold plain node pointers. Before each dispatch the running scene is walked
// in drawing order; a listener is asked only when its node is found in that walk (so a
// node that has left the scene, or was freed, is never touched), front-most first.

struct EventDispatcher::Impl {
    struct Entry {
        EventListener* listener;
        bool sceneGraph;
        int fixedPriority;
        unsigned order;  // registration order, to keep ties stable
    };
    // Unordered (asking order comes from the sort in ordered()); each listener's slot and
    // each node's listeners are indexed, so removing one node's listeners costs the same
    // whatever else is registered, and leaving a screen is linear in its nodes.
    std::vector<Entry> entries;
    std::unordered_map<const EventListener*, size_t> slot;
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    unsigned nextOrder = 0;

    void add(EventListener* l, bool sceneGraph, int priority) {
        slot[l] = entries.size();
        entries.push_back({l, sceneGraph, priority, nextOrder++});
        if (sceneGraph) byNode[l->getAssociatedNode()].push_back(l);
    }
    // Unregisters and returns true when `l` was registered; the caller releases it.
    bool take(EventListener* l) {
        auto found = slot.find(l);
        if (found == slot.end()) return false;
        const size_t i = found->second;
        slot.erase(found);
        if (i + 1 != entries.size()) {
            entries[i] = entries.back();
            slot[entries[i].listener] = i;
        }
        entries.pop_back();
        if (auto n = byNode.find(l->getAssociatedNode()); n != byNode.end()) {
            auto& v = n->second;
            v.erase(std::remove(v.begin(), v.end(), l), v.end());
            if (v.empty()) byNode.erase(n);
        }
        return true;
    }
    std::map<int, Touch*> touches;  // fingers whose touch was delivered
    std::set<int> down;             // every finger down, delivered or not
    std::set<int> extra;            // delivered fingers that began beside another

    // Node -> drawing index in the running scene (later = more in front).
    std::unordered_map<const Node*, int> drawIndex;

    void walk(const Node* node, int& counter) {
        const auto& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walk(children[i], counter);
        drawIndex[node] = counter++;
        for (; i < children.size(); ++i) walk(children[i], counter);
    }

    // Listeners in asking order: negative fixed priorities, scene graph front to back,
    // then positive fixed priorities.
    std::vector<EventListener*> ordered(EventListener::Type type) {
        drawIndex.clear();
        int counter = 0;
        if (Scene* s = Director::getInstance()->getRunningScene()) walk(s, counter);
        struct Item { EventListener* l; int group; int key; unsigned order; };
        std::vector<Item> items;
        for (const Entry& e : entries) {
            if (e.listener->getType() != type || !e.listener->isEnabled()) continue;
            if (e.sceneGraph) {
                auto it = drawIndex.find(e.listener->getAssociatedNode());
                if (it == drawIndex.end()) continue;
                items.push_back({e.listener, 1, -it->second, e.order});
            } else {
                items.push_back({e.listener, e.fixedPriority < 0 ? 0 : 2, e.fixedPriority, e.order});
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.group != b.group) return a.group < b.group;
            if (a.key != b.key) return a.key < b.key;
            return a.order > b.order;  // the later registration of one node is asked first
        });
        std::vector<EventListener*> out;
        out.reserve(items.size());
        for (auto& it : items) {
            it.l->retain();
            out.push_back(it.l);
        }
        return out;
    }

    // A listener may have been removed by an earlier one during this dispatch.
    bool stillRegistered(EventListener* l) const { return l->isRegistered(); }

    static void releaseAll(std::vector<EventListener*>& v) {
        for (auto* l : v) l->release();
        v.clear();
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    for (auto& [id, t] : impl_->touches) t->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) return;
    listener->retain();
    listener->setAssociatedNode(node);
    listener->setRegistered(true);
    impl_->add(listener, true, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || listener->isRegistered()) return;
    listener->retain();
    listener->setAssociatedNode(nullptr);
    listener->setRegistered(true);
    impl_->add(listener, false, priority == 0 ? 1 : priority);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !impl_->take(listener)) return;
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    listener->release();
}

static void collectSubtree(const Node* node, std::vector<const Node*>& out) {
    out.push_back(node);
    for (const Node* child : node->getChildren()) collectSubtree(child, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Only the pointer is used unless asked for the subtree: the node may be mid-destruction.
    std::vector<const Node*> nodes{node};
    if (recursive) {
        nodes.clear();
        collectSubtree(node, nodes);
    }
    for (const Node* n : nodes) {
        auto found = impl_->byNode.find(n);
        if (found == impl_->byNode.end()) continue;
        const std::vector<EventListener*> doomed = found->second;
        for (auto* l : doomed) removeEventListener(l);
    }
}

void EventDispatcher::removeAllEventListeners() {
    auto entries = std::move(impl_->entries);
    impl_->entries.clear();
    impl_->slot.clear();
    impl_->byNode.clear();
    for (auto& e : entries) {
        e.listener->setRegistered(false);
        e.listener->setAssociatedNode(nullptr);
        e.listener->release();
    }
}

// The one place that decides what input does while it is blocked (dispatcher off, a
// transition running, the loop stopped in the background, the app ending). Backends
// forward every raw touch and key; here a blocked began, move or key is dropped, and a
// blocked end or cancel reaches the touch's claimers as a cancel, so each lets go of the
// touch it holds (a button refuses new touches while it holds one) without acting on it.
static bool inputBlocked(bool enabled) {
    Director* d = Director::getInstance();
    return !enabled || d->isInTransition() || !d->isAnimating() || d->isEnded();
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& viewPoint) {
    // A finger counts as down from its began to its end, even when its began was blocked.
    const bool another = std::any_of(impl_->down.begin(), impl_->down.end(), [id](int d) { return d != id; });
    impl_->down.insert(id);
    if (inputBlocked(enabled_)) return;
    Touch* touch = nullptr;
    auto found = impl_->touches.find(id);
    if (found != impl_->touches.end()) {
        // A touch that began again without ending: forget the stale one.
        found->second->release();
        impl_->touches.erase(found);
    }
    impl_->extra.erase(id);
    touch = new Touch();
    impl_->touches[id] = touch;
    touch->setTouchInfo(id, viewPoint);

    Event event(Event::Type::TOUCH);
    bool swallowed = false, claimed = false;
    auto oneByOne = impl_->ordered(EventListener::Type::TOUCH_ONE_BY_ONE);
    for (EventListener* l : oneByOne) {
        if (!impl_->stillRegistered(l)) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        if (!tl->onTouchBegan) continue;
        if (another && !tl->takesSeveralFingers()) continue;
        event.setCurrentTarget(tl->getAssociatedNode());
        if (tl->onTouchBegan(touch, &event)) {
            tl->claimedTouches.push_back(touch);
            claimed = true;
            if (tl->isSwallowTouches()) {
                swallowed = true;
                break;
            }
        }
        if (event.isStopped()) break;
    }
    Impl::releaseAll(oneByOne);
    if (another) {
        // Only a listener that takes several fingers hears of this one again.
        if (claimed) {
            impl_->extra.insert(id);
        } else {
            impl_->touches.erase(id);
            touch->release();
        }
        return;
    }
    if (swallowed) return;
    auto all = impl_->ordered(EventListener::Type::TOUCH_ALL_AT_ONCE);
    std::vector<Touch*> touches{touch};
    for (EventListener* l : all) {
        if (!impl_->stillRegistered(l)) continue;
        auto* tl = static_cast<EventListenerTouchAllAtOnce*>(l);
        event.setCurrentTarget(tl->getAssociatedNode());
        if (tl->onTouchesBegan) tl->onTouchesBegan(touches, &event);
        if (event.isStopped()) break;
    }
    Impl::releaseAll(all);
}

// Moved, ended and cancelled go to the listeners that claimed the touch, then to the
// all-at-once listeners unless a claimer swallows.
enum class Phase { Moved, Ended, Cancelled };

static void dispatchLater(EventDispatcher::Impl* impl, int id, const Vec2& viewPoint, Phase phase);

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& viewPoint) {
    if (inputBlocked(enabled_)) return;
    dispatchLater(impl_.get(), id, viewPoint, Phase::Moved);
}
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& viewPoint) {
    dispatchLater(impl_.get(), id, viewPoint, inputBlocked(enabled_) ? Phase::Cancelled : Phase::Ended);
}
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& viewPoint) {
    dispatchLater(impl_.get(), id, viewPoint, Phase::Cancelled);
}

static void dispatchLater(EventDispatcher::Impl* impl, int id, const Vec2& viewPoint, Phase phase) {
    if (phase != Phase::Moved) impl->down.erase(id);
    auto found = impl->touches.find(id);
    if (found == impl->touches.end()) return;
    const bool extra = impl->extra.count(id) > 0;
    if (extra && phase != Phase::Moved) impl->extra.erase(id);
    Touch* touch = found->second;
    touch->retain();
    touch->setTouchInfo(id, viewPoint);
    Event event(Event::Type::TOUCH);
    bool swallowed = false;

    auto oneByOne = impl->ordered(EventListener::Type::TOUCH_ONE_BY_ONE);
    for (EventListener* l : oneByOne) {
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l);
        auto& claimed = tl->claimedTouches;
        auto it = std::find(claimed.begin(), claimed.end(), touch);
        if (it == claimed.end()) continue;
        if (phase != Phase::Moved) claimed.erase(it);
        if (!impl->stillRegistered(l)) continue;
        event.setCurrentTarget(tl->getAssociatedNode());
        if (phase == Phase::Moved && tl->onTouchMoved) tl->onTouchMoved(touch, &event);
        if (phase == Phase::Ended && tl->onTouchEnded) tl->onTouchEnded(touch, &event);
        if (phase == Phase::Cancelled && tl->onTouchCancelled) tl->onTouchCancelled(touch, &event);
        if (tl->isSwallowTouches()) {
            swallowed = true;
            break;
        }
        if (event.isStopped()) break;
    }
    EventDispatcher::Impl::releaseAll(oneByOne);
    if (phase != Phase::Moved) {
        // Listeners of nodes that left the scene may still hold the touch.
        for (auto& e : impl->entries)
            if (e.listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
                auto& c = static_cast<EventListenerTouchOneByOne*>(e.listener)->claimedTouches;
                c.erase(std::remove(c.begin(), c.end(), touch), c.end());
            }
    }

    if (!swallowed && !extra) {
        auto all = impl->ordered(EventListener::Type::TOUCH_ALL_AT_ONCE);
        std::vector<Touch*> touches{touch};
        for (EventListener* l : all) {
            if (!impl->stillRegistered(l)) continue;
            auto* tl = static_cast<EventListenerTouchAllAtOnce*>(l);
            event.setCurrentTarget(tl->getAssociatedNode());
            if (phase == Phase::Moved && tl->onTouchesMoved) tl->onTouchesMoved(touches, &event);
            if (phase == Phase::Ended && tl->onTouchesEnded) tl->onTouchesEnded(touches, &event);
            if (phase == Phase::Cancelled && tl->onTouchesCancelled) tl->onTouchesCancelled(touches, &event);
            if (event.isStopped()) break;
        }
        EventDispatcher::Impl::releaseAll(all);
    }

    if (phase != Phase::Moved) {
        auto again = impl->touches.find(id);
        if (again != impl->touches.end() && again->second == touch) {
            impl->touches.erase(again);
            touch->release();
        }
    }
    touch->release();
}

void EventDispatcher::cancelAllTouches() {
    std::vector<std::pair<int, Vec2>> held;
    for (auto& [id, t] : impl_->touches) held.emplace_back(id, t->getLocationInView());
    for (auto& [id, p] : held) dispatchLater(impl_.get(), id, p, Phase::Cancelled);
    impl_->down.clear();
}

static void dispatchKey(EventDispatcher::Impl* impl, KeyCode key, bool pressed) {
    Event event(Event::Type::KEYBOARD);
    auto listeners = impl->ordered(EventListener::Type::KEYBOARD);
    for (EventListener* l : listeners) {
        if (!impl->stillRegistered(l)) continue;
        auto* kl = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(kl->getAssociatedNode());
        if (pressed && kl->onKeyPressed) kl->onKeyPressed(key, &event);
        if (!pressed && kl->onKeyReleased) kl->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
    EventDispatcher::Impl::releaseAll(listeners);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (inputBlocked(enabled_)) return;
    dispatchKey(impl_.get(), key, true);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (inputBlocked(enabled_)) return;
    dispatchKey(impl_.get(), key, false);
}

}  // namespace eng
