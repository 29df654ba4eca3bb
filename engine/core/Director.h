// The director owns the frame loop state: the running scene, scene replacement and
// transitions, the scheduler, the action manager, the event dispatcher and the clock.
// A backend (window or headless) calls mainLoop() once per frame.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Types.h"

namespace eng {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;
class Clock;
class TextureCache;
class GLView;

class Director {
public:
    static Director* getInstance();

    // Window size in points (equal to the backend's logical size).
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    void setWinSize(const Size& size) { winSize_ = size; }
    // Pixels of the drawable per point: the scene is drawn at the drawable's own pixel
    // size through this scale, and pictures of the 2x set are used above 1.25.
    float getContentScale() const { return contentScale_; }
    void setContentScale(float pixelsPerPoint);
    // Points to the drawable's pixels (y up): where every scene's drawing starts.
    AffineTransform pointsToPixels() const;

    GLView* getOpenGLView() const { return glView_; }
    void setOpenGLView(GLView* view) { glView_ = view; }
    void setDisplayStats(bool) {}

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void stopAnimation();   // frames stop advancing time, drawing and input
    void startAnimation();
    bool isAnimating() const { return animating_; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame. Swap protocol with transitions
    // (engine/transitions): when the next scene is a TransitionScene, the running scene
    // gets no onExit/cleanup now (the transition calls them on its out scene when it
    // ends); when a running TransitionScene hands over to its in scene, that scene gets no
    // onEnter (the transition already entered it). A running transition replaced by any
    // other scene is cut short: it exits and cleans up both of its scenes, except what a
    // following transition carries on with. Otherwise the old scene gets
    // onExitTransitionDidStart, onExit, cleanup and the new one onEnter and
    // onEnterTransitionDidFinish. The director retains the running scene.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }
    // True while a transition scene runs (the running scene is a TransitionScene);
    // input is not delivered then.
    bool isInTransition() const;

    // Ends the application: the backend leaves its loop after this frame.
    void end();
    bool isEnded() const { return ended_; }

    // Converts a view point (origin top-left, y down, window points) to engine space.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    TextureCache* getTextureCache() const;
    Renderer* getRenderer() const { return renderer_; }
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Clock* getClock() const { return clock_.get(); }
    std::shared_ptr<Clock> getClockShared() const { return clock_; }
    void setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }

    // One frame: run main-thread functions, scene swap, scheduler/actions by dt, draw,
    // drain the autorelease pool. dt is the time since the previous frame.
    void mainLoop(float dt);
    void drawScene();
    // Headless runs draw only when a picture is asked for; mainLoop then skips drawing.
    void setDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
    bool isDrawEnabled() const { return drawEnabled_; }
    // The scene that replaceScene() will make current at the next frame (null when none).
    Scene* getNextScene() const { return nextScene_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    // Tears down the running scene and caches (between app instances in one process).
    void reset();

private:
    Director();
    void setNextScene();
    bool drawEnabled_ = true;
    Size winSize_{800, 480};
    float contentScale_ = 1;
    GLView* glView_ = nullptr;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    bool ended_ = false;
    bool sendCleanupToScene_ = false;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    unsigned long totalFrames_ = 0;
    // A scene change asked for and not yet followed by a texture trim, and its frame.
    bool changeAsked_ = false, trimDue_ = false;
    unsigned long changeAskedFrame_ = 0;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    Renderer* renderer_ = nullptr;
    std::shared_ptr<Clock> clock_;
};

}  // namespace eng
