// The scene-graph node: transform, hierarchy, actions, schedules and drawing.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace eng {

class Action;
class Renderer;
class Scheduler;
class ActionManager;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // ---- hierarchy -------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Children sorted by local z-order, equal z-orders in insertion order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);

    // ---- transform --------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getScale() const { return scaleX_; }  // X scale; callers that need both use X/Y
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Rotation in degrees, clockwise. setRotation sets both skew angles.
    void setRotation(float degrees) { setRotationSkewX(degrees); setRotationSkewY(degrees); }
    float getRotation() const { return rotationX_; }
    virtual void setRotationSkewX(float degrees);
    virtual void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationX_; }
    float getRotationSkewY() const { return rotationY_; }
    // Layers and scenes place their origin, not their anchor, at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Rectangle (0,0,content size) transformed into the parent's space.
    Rect getBoundingBox() const;

    // ---- appearance -----------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;
    // Opacity cascades: a child is drawn at its own opacity times its parent's.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // ---- actions ---------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- scheduling -------------------------------------------------------------------
    virtual void update(float dt);
    // Calls update(dt) every frame (interval 0) or every `interval` seconds.
    void scheduleUpdate();
    void schedule(float interval);  // update(dt) at an interval, as screens use it
    void unscheduleUpdate();
    // Keyed callbacks; repeat = -1 forever.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses/resumes this node's schedules and actions (not its children's).
    void pause();
    void resume();

    // ---- lifecycle ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules of this node and its subtree and removes its listeners.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- drawing --------------------------------------------------------------------------
    // visit draws this subtree: children with z < 0, then this node, then the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t opacity);

    // Monotonic counter used for stable sorting of equal z-orders.
    unsigned getOrderOfArrival() const { return orderOfArrival_; }

protected:
    Node();
    template <class T, class... Args>
    friend T* createAndInit(Args&&... args);
    void sortChildrenIfNeeded() const;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    void* userData_ = nullptr;
};

}  // namespace eng
