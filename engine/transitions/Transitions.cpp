#include "engine/transitions/Transitions.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Renderer.h"

namespace eng {

namespace {

AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

// Scale (sx, sy) and rotation (degrees clockwise) about the point c.
AffineTransform aroundPoint(const Vec2& c, float sx, float sy, float degrees) {
    float r = -degrees * float(M_PI) / 180.0f;  // clockwise in a y-up space
    float cs = std::cos(r), sn = std::sin(r);
    AffineTransform t;
    t.a = cs * sx;
    t.b = sn * sx;
    t.c = -sn * sy;
    t.d = cs * sy;
    t.tx = c.x - (t.a * c.x + t.c * c.y);
    t.ty = c.y - (t.b * c.x + t.d * c.y);
    return t;
}

// `t` is in points; the drawable may have more pixels per point.
void drawScene(Scene* scene, Renderer* r, const AffineTransform& t, uint8_t opacity = 255) {
    if (scene && opacity > 0) scene->visit(r, Director::getInstance()->pointsToPixels().concat(t), opacity);
}

void overlay(Renderer* r, const Size& win, const Color4B& color, uint8_t opacity) {
    if (opacity == 0) return;
    r->drawSolidRect(Rect(0, 0, win.width, win.height), Director::getInstance()->pointsToPixels(), color, opacity);
}

// Clips drawing to a rectangle in engine space (y up); an empty rect clears the clip.
void clipTo(Renderer* r, const Size& win, const Rect* rect) {
    SDL_Renderer* sdl = r->getSDLRenderer();
    if (!sdl) return;
    if (!rect) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    // The clip is in the drawable's pixels.
    const float k = Director::getInstance()->getContentScale();
    SDL_Rect c;
    c.x = int(std::floor(rect->getMinX() * k));
    c.y = int(std::floor((win.height - rect->getMaxY()) * k));
    c.w = int(std::ceil(rect->getMaxX() * k)) - c.x;
    c.h = int(std::ceil((win.height - rect->getMinY()) * k)) - c.y;
    SDL_RenderSetClipRect(sdl, &c);
}

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

template <class T>
T* makeTransition(float duration, Scene* scene) {
    if (!scene) return nullptr;
    T* t = new (std::nothrow) T();
    if (!t) return nullptr;
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

}  // namespace

// ---- TransitionScene -----------------------------------------------------------------------

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    duration_ = duration > 0 ? duration : 0;
    inScene_ = inScene;
    inScene_->retain();
    outScene_ = Director::getInstance()->getRunningScene();
    // Replacing a transition that is still running: start from its incoming scene.
    if (auto* running = dynamic_cast<TransitionScene*>(outScene_)) outScene_ = running->getInScene();
    if (outScene_ == inScene_) outScene_ = nullptr;
    if (outScene_) outScene_->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ >= duration_) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    elapsed_ = duration_;
    unscheduleUpdate();
    // A replacement already waiting for the next frame cuts this transition short; handing
    // over now would override it.
    if (Director::getInstance()->getNextScene()) return;
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::abandon(const TransitionScene* successor) {
    if (abandoned_) return;
    abandoned_ = finished_ = true;
    auto carriedOn = [successor](const Scene* s) {
        return successor && (s == successor->getOutScene() || s == successor->getInScene());
    };
    // The transition's own node first (its update), without the hand-over its onExit does.
    Scene::onExitTransitionDidStart();
    Scene::onExit();
    Scene::cleanup();
    if (outScene_ && !carriedOn(outScene_)) {
        outScene_->onExit();  // its exit began when the transition entered
        outScene_->cleanup();
    }
    if (!carriedOn(inScene_)) {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
    if (outScene_) outScene_->release();
    outScene_ = nullptr;
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (outScene_) outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_) {
        outScene_->cleanup();
        // The old scene (and every layer in it) goes now, not with the transition object.
        outScene_->release();
        outScene_ = nullptr;
    }
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform&, uint8_t) {
    if (!renderer) return;
    float p = duration_ > 0 ? clamp01(elapsed_ / duration_) : 1.0f;
    drawTransition(renderer, p);
}

// ---- kinds ---------------------------------------------------------------------------------------

#define ENG_TRANSITION_CREATE(Name) \
    Name* Name::create(float duration, Scene* scene) { return makeTransition<Name>(duration, scene); }

ENG_TRANSITION_CREATE(TransitionFade)
ENG_TRANSITION_CREATE(TransitionFadeDown)
ENG_TRANSITION_CREATE(TransitionFadeTR)
ENG_TRANSITION_CREATE(TransitionSplitCols)
ENG_TRANSITION_CREATE(TransitionFlipX)
ENG_TRANSITION_CREATE(TransitionSlideInL)
ENG_TRANSITION_CREATE(TransitionSlideInR)
ENG_TRANSITION_CREATE(TransitionMoveInL)
ENG_TRANSITION_CREATE(TransitionMoveInR)
ENG_TRANSITION_CREATE(TransitionRotoZoom)
#undef ENG_TRANSITION_CREATE

// Out scene darkens to black in the first half, the in scene comes out of black.
void TransitionFade::drawTransition(Renderer* r, float p) {
    Size win = Director::getInstance()->getWinSize();
    if (p < 0.5f) {
        drawScene(outScene_, r, AffineTransform::IDENTITY);
        overlay(r, win, Color4B::BLACK, uint8_t(255 * (p * 2)));
    } else {
        drawScene(inScene_, r, AffineTransform::IDENTITY);
        overlay(r, win, Color4B::BLACK, uint8_t(255 * (2 - p * 2)));
    }
}

// Rows of the old scene fade away from the top down, uncovering the new one.
static void fadeRows(Scene* in, Scene* out, Renderer* r, float p, bool diagonal) {
    Size win = Director::getInstance()->getWinSize();
    drawScene(in, r, AffineTransform::IDENTITY);
    if (!out) return;
    const int cols = diagonal ? 8 : 1, rows = diagonal ? 5 : 12;
    const float band = 0.35f;  // share of the timeline one tile takes to fade
    float tw = win.width / cols, th = win.height / rows;
    // Tiles still fully opaque are drawn together where they form one block.
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // Order 0 fades first: the top row, or the bottom-left corner towards the top right.
            float order = diagonal ? float(col + row) / float(cols + rows - 2) : float(rows - 1 - row) / float(rows - 1);
            float start = order * (1 - band);
            float f = clamp01((p - start) / band);
            if (f >= 1) continue;
            Rect tile(col * tw, row * th, tw, th);
            clipTo(r, win, &tile);
            drawScene(out, r, AffineTransform::IDENTITY, uint8_t(255 * (1 - f)));
        }
    }
    clipTo(r, win, nullptr);
}

void TransitionFadeDown::drawTransition(Renderer* r, float p) { fadeRows(inScene_, outScene_, r, p, false); }
void TransitionFadeTR::drawTransition(Renderer* r, float p) { fadeRows(inScene_, outScene_, r, p, true); }

// Three columns of the old scene slide away, alternately up and down.
void TransitionSplitCols::drawTransition(Renderer* r, float p) {
    Size win = Director::getInstance()->getWinSize();
    drawScene(inScene_, r, AffineTransform::IDENTITY);
    if (!outScene_) return;
    const int cols = 3;
    float e = p * p;  // accelerate away
    float cw = win.width / cols;
    for (int c = 0; c < cols; ++c) {
        float dy = (c % 2 == 0 ? 1 : -1) * e * win.height;
        Rect clip(c * cw, 0, cw, win.height);
        clipTo(r, win, &clip);
        drawScene(outScene_, r, translate(0, dy));
    }
    clipTo(r, win, nullptr);
}

// The old scene turns away around the vertical axis, then the new one turns in.
void TransitionFlipX::drawTransition(Renderer* r, float p) {
    Size win = Director::getInstance()->getWinSize();
    Vec2 c(win.width / 2, win.height / 2);
    overlay(r, win, Color4B::BLACK, 255);
    if (p < 0.5f) {
        float sx = std::cos(p * float(M_PI));
        drawScene(outScene_, r, aroundPoint(c, std::max(sx, 0.0f), 1, 0));
    } else {
        float sx = -std::cos(p * float(M_PI));
        drawScene(inScene_, r, aroundPoint(c, std::max(sx, 0.0f), 1, 0));
    }
}

void TransitionSlideInL::drawTransition(Renderer* r, float p) {
    float w = Director::getInstance()->getWinSize().width;
    drawScene(outScene_, r, translate(p * w, 0));
    drawScene(inScene_, r, translate((p - 1) * w, 0));
}

void TransitionSlideInR::drawTransition(Renderer* r, float p) {
    float w = Director::getInstance()->getWinSize().width;
    drawScene(outScene_, r, translate(-p * w, 0));
    drawScene(inScene_, r, translate((1 - p) * w, 0));
}

void TransitionMoveInL::drawTransition(Renderer* r, float p) {
    float w = Director::getInstance()->getWinSize().width;
    drawScene(outScene_, r, AffineTransform::IDENTITY);
    drawScene(inScene_, r, translate((p - 1) * w, 0));
}

void TransitionMoveInR::drawTransition(Renderer* r, float p) {
    float w = Director::getInstance()->getWinSize().width;
    drawScene(outScene_, r, AffineTransform::IDENTITY);
    drawScene(inScene_, r, translate((1 - p) * w, 0));
}

// The old scene spins and shrinks away, the new one spins in growing.
void TransitionRotoZoom::drawTransition(Renderer* r, float p) {
    Size win = Director::getInstance()->getWinSize();
    Vec2 c(win.width / 2, win.height / 2);
    overlay(r, win, Color4B::BLACK, 255);
    if (p < 0.5f) {
        float k = 1 - p * 2;
        drawScene(outScene_, r, aroundPoint(c, k, k, 720 * p));
    } else {
        float k = p * 2 - 1;
        drawScene(inScene_, r, aroundPoint(c, k, k, -720 * (1 - p)));
    }
}

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards) {
    TransitionPageTurn* t = makeTransition<TransitionPageTurn>(duration, scene);
    if (t) t->backwards_ = backwards;
    return t;
}

// A page lifts from the right edge and folds over to the left: the old page narrows
// towards the spine with a shadow over what it uncovers; backwards the new page unfolds.
void TransitionPageTurn::drawTransition(Renderer* r, float p) {
    Size win = Director::getInstance()->getWinSize();
    Scene* under = backwards_ ? outScene_ : inScene_;
    Scene* page = backwards_ ? inScene_ : outScene_;
    float k = backwards_ ? p : 1 - p;  // width share of the turning page
    drawScene(under, r, AffineTransform::IDENTITY);
    if (!page || k <= 0) return;
    // Skew a little so the page's free edge leads, like a sheet being lifted.
    AffineTransform t;
    t.a = k;
    t.b = 0.12f * (1 - k) * (win.height / win.width);
    t.c = 0;
    t.d = 1;
    t.tx = 0;
    t.ty = -t.b * win.width * 0.5f;
    drawScene(page, r, t);
    // The fold's shadow on the uncovered part.
    Rect shade(k * win.width, 0, win.width * (1 - k), win.height);
    r->drawSolidRect(shade, Director::getInstance()->pointsToPixels(), Color4B::BLACK, uint8_t(90 * k));
}

}  // namespace eng
