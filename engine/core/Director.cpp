#include "engine/core/Director.h"

#include <climits>

#include "engine/actions/Action.h"
#include "engine/core/Clock.h"
#include "engine/core/Ref.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PictureDensity.h"
#include "engine/transitions/Transitions.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: worker threads and static destructors may still reach it at exit.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      clock_(makeRealClock()) {
    // Actions advance before the schedules of the frame, at the lowest priority value.
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
}

TextureCache* Director::getTextureCache() const { return TextureCache::getInstance(); }

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_) {
        if (scene && runningScene_) replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    if (scene == nextScene_) return;
    // Only the first request of a change records the frame, and it stays through a transition
    // until the trim. For a change asked for in frame 100 and settled in frame 160, the trim gets
    // 100.
    if (!changeAsked_) {
        changeAsked_ = true;
        changeAskedFrame_ = totalFrames_;
    }
    scene->retain();
    if (nextScene_) {
        // A second replacement in the same frame wins; the first never ran.
        nextScene_->release();
    }
    nextScene_ = scene;
    sendCleanupToScene_ = true;
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(runningScene_) != nullptr ||
           dynamic_cast<TransitionScene*>(nextScene_) != nullptr;
}

void Director::setNextScene() {
    auto* runningTransition = dynamic_cast<TransitionScene*>(runningScene_);
    auto* nextTransition = dynamic_cast<TransitionScene*>(nextScene_);
    // A transition that ends hands over its incoming scene, which it has already entered.
    const bool handOver = runningTransition && nextScene_ == runningTransition->getInScene();
    Scene* old = runningScene_;
    if (runningTransition && !handOver) {
        // Replaced while it ran: both of its scenes go, but for what a following
        // transition takes over as its own outgoing scene.
        runningTransition->abandon(nextTransition);
    } else if (!nextTransition && old) {
        // A transition about to start takes over the outgoing scene and finishes it itself.
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    runningScene_ = nextScene_;
    nextScene_ = nullptr;
    if (old) old->release();
    if (!handOver && runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
    // Once no transition holds the outgoing scene any more, what only it used can go.
    if (changeAsked_ && !dynamic_cast<TransitionScene*>(runningScene_)) trimDue_ = true;
}

void Director::end() { ended_ = true; }

// Flips y between a top and a bottom origin: at height 320, 20 becomes 300, and the same flip
// turns it back.
Vec2 Director::convertToGL(const Vec2& p) const { return Vec2(p.x, winSize_.height - p.y); }
Vec2 Director::convertToUI(const Vec2& p) const { return Vec2(p.x, winSize_.height - p.y); }

void Director::mainLoop(float dt) {
    // While stopped or ended, queued functions stay queued and the frame count stands still, but
    // the pool is still emptied.
    if (!animating_ || ended_) {
        AutoreleasePool::getInstance()->clear();
        return;
    }
    scheduler_->runFunctionsInMainThread();
    // Switching before the update means that a replacement asked for by a queued function shows in
    // this frame, and one asked for by a scheduled callback in the next.
    if (nextScene_) setNextScene();
    scheduler_->update(dt);
    if (drawEnabled_) drawScene();
    ++totalFrames_;
    AutoreleasePool::getInstance()->clear();
    if (trimDue_) {
        // After the pool: frames and sprites made and dropped this frame let go first.
        TextureCache::getInstance()->removeUnusedTextures(changeAskedFrame_);
        trimDue_ = changeAsked_ = false;
    }
}

void Director::setContentScale(float pixelsPerPoint) {
    contentScale_ = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    FileUtils* files = FileUtils::getInstance();
    const int density = pictureDensityFor(contentScale_);
    if (density == files->getPictureDensity()) return;
    files->setPictureDensity(density);
    // Pictures already read are the other set's.
    TextureCache::getInstance()->removeAllTextures();
}

AffineTransform Director::pointsToPixels() const {
    AffineTransform t;
    t.a = t.d = contentScale_;
    return t;
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (runningScene_) runningScene_->visit(renderer_, pointsToPixels(), 255);
    renderer_->present();
}

void Director::reset() {
    TextureCache::getInstance()->shutdown();
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* s = runningScene_;
        runningScene_ = nullptr;
        if (auto* transition = dynamic_cast<TransitionScene*>(s)) {
            transition->abandon(nullptr);
        } else {
            s->onExitTransitionDidStart();
            s->onExit();
            s->cleanup();
        }
        s->release();
    }
    AutoreleasePool::getInstance()->clear();
    scheduler_->clearMainThreadQueue();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    // With no listener left nobody hears of it: no finger of the old app stays down.
    eventDispatcher_->cancelAllTouches();
    eventDispatcher_->onTextInput = nullptr;
    eventDispatcher_->onTextEditing = nullptr;
    actionManager_ = std::make_unique<ActionManager>();
    ActionManager* am = actionManager_.get();
    scheduler_->scheduleUpdate([am](float dt) { am->update(dt); }, am, INT_MIN, false);
    AutoreleasePool::getInstance()->clear();
    TextureCache::getInstance()->removeAllTextures();
    ended_ = false;
    animating_ = true;
    sendCleanupToScene_ = false;
    changeAsked_ = trimDue_ = false;
    totalFrames_ = 0;
    interval_ = 1.0 / 60;
}

}  // namespace eng
