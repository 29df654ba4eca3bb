// Touches and keys. One-by-one listeners: the first listener (by scene-graph priority,
// front-most node first) whose onTouchBegan returns true claims the touch and receives
// its moved/ended/cancelled. All-at-once listeners receive every touch. Nothing is
// delivered while a transition runs or to listeners of nodes that are not running.
//
// Fingers: every finger is a touch of its own id, but a screen sees one finger at a time
// unless it asks for more. A touch that begins while another finger is down is offered
// only to one-by-one listeners that take several fingers (a run button held while jump
// is tapped); for every other listener it does not exist, nor do its moves and its end.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Node;

class Touch : public Ref {
public:
    Touch() = default;
    void setTouchInfo(int id, const Vec2& viewPoint);  // view space: origin top-left, y down
    int getID() const { return id_; }
    Vec2 getLocation() const;          // engine space (y up)
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    Vec2 getLocationInView() const { return point_; }
    Vec2 getPreviousLocationInView() const { return prevPoint_; }
    Vec2 getStartLocationInView() const { return startPoint_; }

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 point_, prevPoint_, startPoint_;
};

class Event {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };
    explicit Event(Type t) : type_(t) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

// Key codes; the Back key is 6 (Escape on desktop and the Android Back key map to it).
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_SCROLL_LOCK = 2,
    KEY_PRINT = 3,
    KEY_SYSREQ = 4,
    KEY_BREAK = 5,
    KEY_ESCAPE = 6,
    KEY_BACK = 6,
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_RETURN = 35,
    KEY_ENTER = 35,
    KEY_SPACE = 59,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_F11 = 57,
    KEY_OTHER = 200,
};

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD };
    Type getType() const { return type_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    void setAssociatedNode(Node* n) { node_ = n; }
    bool isRegistered() const { return registered_; }
    void setRegistered(bool r) { registered_ = r; }

protected:
    explicit EventListener(Type t) : type_(t) {}
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    // Also offered touches that begin while another finger is down.
    void setSeveralFingers(bool s) { severalFingers_ = s; }
    bool takesSeveralFingers() const { return severalFingers_; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    std::vector<Touch*> claimedTouches;

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    bool swallow_ = false;
    bool severalFingers_ = false;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
};

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    // Priority follows the node's place in the scene graph (drawn last = asked first).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Called by backends and the headless driver. Points are in view space.
    void dispatchTouchBegan(int id, const Vec2& viewPoint);
    void dispatchTouchMoved(int id, const Vec2& viewPoint);
    void dispatchTouchEnded(int id, const Vec2& viewPoint);
    void dispatchTouchCancelled(int id, const Vec2& viewPoint);
    // Every finger down is cancelled and forgotten (a window that lost the pointer may
    // never hear of their ends).
    void cancelAllTouches();
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    // Text typed (UTF-8) and IME composition, for the focused edit box.
    std::function<void(const std::string&)> onTextInput;
    std::function<void(const std::string&)> onTextEditing;

    struct Impl;  // public so the dispatch helpers in the .cpp can reach it

private:
    std::unique_ptr<Impl> impl_;
    bool enabled_ = true;
};

}  // namespace eng
