// Actions change a node over time. A finite action runs for its duration; leftover time
// of a step that ends inside a frame is handed to the next step of a sequence, so
// timelines do not drift with the frame rate.
#pragma once
#include <cstddef>

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // dt seconds of time passing.
    virtual void step(float dt) = 0;
    // Progress 0..1 for finite actions.
    virtual void update(float /*t*/) {}
    virtual Action* clone() const = 0;
    virtual Action* reverse() const;  // null when an action has no reverse
    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }
    // Time by which the last step overran the duration (handed on by sequences).
    float getOverrun() const { return overrun_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    float elapsed_ = 0;
    float overrun_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    bool done_ = false;
};

// Runs an action until stopped.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

// Holds the running actions of every node; a node's actions pause with the node.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every action; a target removed by its own action stays alive until the end
    // of the step.
    void update(float dt);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace eng
