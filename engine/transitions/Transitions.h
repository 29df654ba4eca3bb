// Scene transitions. Each wraps the incoming scene; while one runs both scenes are
// drawn, input is not delivered, and at the end the incoming scene becomes the running
// scene (onEnterTransitionDidFinish). create() returns null for a null scene.
#pragma once
#include "engine/core/Scene.h"

namespace eng {

class TransitionScene : public Scene {
public:
    ~TransitionScene() override;
    bool initWithDuration(float duration, Scene* inScene);
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld, uint8_t parentOpacity) override;
    // Progress 0..1 of the transition; subclasses draw both scenes from it.
    virtual void drawTransition(Renderer* renderer, float progress) = 0;
    void finish();
    // Replaced before it handed over: its outgoing and incoming scenes are exited and
    // cleaned up now (so nothing of them runs, listens or stays alive), except the scenes
    // `successor` carries on with. The director calls this; it ends the transition too.
    void abandon(const TransitionScene* successor);

protected:
    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 1.0f;
    float elapsed_ = 0;
    bool finished_ = false;
    bool abandoned_ = false;
};

#define ENG_DECLARE_TRANSITION(Name)                                        \
    class Name : public TransitionScene {                                   \
    public:                                                                 \
        static Name* create(float duration, Scene* scene);                  \
        void drawTransition(Renderer* renderer, float progress) override;   \
    };

ENG_DECLARE_TRANSITION(TransitionFade)        // through black
ENG_DECLARE_TRANSITION(TransitionFadeDown)    // tiles fading from the top down
ENG_DECLARE_TRANSITION(TransitionFadeTR)      // tiles fading towards the top right
ENG_DECLARE_TRANSITION(TransitionSplitCols)   // columns split up and down
ENG_DECLARE_TRANSITION(TransitionFlipX)       // flip around the vertical axis
ENG_DECLARE_TRANSITION(TransitionSlideInL)    // new scene slides in from the left, pushing
ENG_DECLARE_TRANSITION(TransitionSlideInR)
ENG_DECLARE_TRANSITION(TransitionMoveInL)     // new scene moves in from the left over the old
ENG_DECLARE_TRANSITION(TransitionMoveInR)
ENG_DECLARE_TRANSITION(TransitionRotoZoom)    // old scene spins away, new one spins in

#undef ENG_DECLARE_TRANSITION

class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    void drawTransition(Renderer* renderer, float progress) override;

private:
    bool backwards_ = false;
};

}  // namespace eng
