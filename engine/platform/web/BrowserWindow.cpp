// The browser host: the same SDL window and renderer as the desktop's, but the browser
// owns the loop. Each animation frame calls `frame`, so nothing here may block, and what
// the loop needs lives on the heap: the start-up function unwinds once the loop is set.
// Touches arrive as SDL's finger events, one engine touch per finger, so the platformer's
// run and jump work together; the mouse is a touch of its own.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/web/Page.h"

namespace eng {

namespace {

// Touch ids the engine sees: the mouse is 0, fingers take the lowest free id from 1.
constexpr int kMouseTouch = 0;
// A frame longer than this (the tab was hidden, the machine busy) is handed on as this:
// the scenes' animations do not jump, while the clock, which the play-time limit reads,
// keeps wall time.
constexpr float kLongestFrame = 0.1f;

class BrowserHost {
public:
    explicit BrowserHost(const WindowOptions& o) : opt_(o) {}

    bool open() {
        // Keys reach the game only while its canvas has the focus; typed text comes from
        // the page's own input box instead (see TextInput), which brings up a tablet's
        // keyboard and its input methods.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "plumtally: cannot start video: %s\n", SDL_GetError());
            return false;
        }
        IMG_Init(IMG_INIT_PNG);
        if (!TTF_WasInit()) TTF_Init();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width,
                                   opt_.height, SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            std::fprintf(stderr, "plumtally: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            std::fprintf(stderr, "plumtally: cannot create a renderer: %s\n", SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(sdl_, opt_.width, opt_.height);
        renderer_ = std::make_unique<Renderer>(sdl_, Size(float(opt_.width), float(opt_.height)));
        Director* d = Director::getInstance();
        d->setRenderer(renderer_.get());
        d->setWinSize(Size(float(opt_.width), float(opt_.height)));
        d->setDrawEnabled(true);
        textinput::stop();
        // The pack's font covers the game's own texts; a typed name may need more.
        Label::setWideFontRequest([] { web::fetchWideFont(); });
        return true;
    }

    bool launch(const std::function<std::unique_ptr<Application>()>& factory) {
        AudioEngine::useVirtualPlayer(false);
        app_ = factory ? factory() : nullptr;
        if (!app_) return false;
        app_->initGLContextAttrs();
        if (!app_->applicationDidFinishLaunching()) return false;
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view && !view->getViewName().empty()) web::setPageTitle(view->getViewName());
        last_ = SDL_GetTicks64();
        return true;
    }

    static void frameOf(void* self) { static_cast<BrowserHost*>(self)->frame(); }

    void frame() {
        Director* d = Director::getInstance();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        const Uint64 now = SDL_GetTicks64();
        float dt = float(now - last_) / 1000.0f;
        last_ = now;
        if (dt > kLongestFrame) dt = kLongestFrame;
        if (!d->isEnded() && d->isAnimating()) {
            const double started = emscripten_get_now();
            d->mainLoop(dt);
            web::noteFrameTime(emscripten_get_now() - started);
        }
        if (d->isEnded()) finish();
    }

private:
    // The app has ended (its exit button, the time-up, a withdrawal): the loop stops, the
    // store is written out and the page shows its goodbye picture. A reload is a new run.
    void finish() {
        emscripten_cancel_main_loop();
        Director::getInstance()->reset();
        AudioEngine::getInstance()->end();
        app_.reset();
        web::showGoodbye();
        // Nothing refers to the host any more once the loop is cancelled.
        delete this;
    }

    Vec2 toLogical(float nx, float ny) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(sdl_, int(nx * float(w)), int(ny * float(h)), &lx, &ly);
        return Vec2(lx, ly);
    }

    int fingerTouch(SDL_FingerID finger, bool add) {
        auto it = fingers_.find(finger);
        if (it != fingers_.end()) return it->second;
        if (!add) return -1;
        int id = 1;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (auto& [f, t] : fingers_) taken = taken || t == id;
            if (!taken) break;
        }
        fingers_[finger] = id;
        return id;
    }

    void handle(const SDL_Event& e) {
        Director* d = Director::getInstance();
        EventDispatcher* disp = d->getEventDispatcher();
        switch (e.type) {
            case SDL_WINDOWEVENT:
                // A hidden page (another tab, the tablet's home screen) is the app in the
                // background, as a minimised window is on the desktop.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN && app_) app_->applicationDidEnterBackground();
                if (e.window.event == SDL_WINDOWEVENT_SHOWN && app_ && !d->isAnimating())
                    app_->applicationWillEnterForeground();
                break;
            case SDL_FINGERDOWN: {
                const int id = fingerTouch(e.tfinger.fingerId, true);
                disp->dispatchTouchBegan(id, toLogical(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERMOTION: {
                const int id = fingerTouch(e.tfinger.fingerId, false);
                if (id >= 0) disp->dispatchTouchMoved(id, toLogical(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = fingerTouch(e.tfinger.fingerId, false);
                if (id >= 0) {
                    fingers_.erase(e.tfinger.fingerId);
                    disp->dispatchTouchEnded(id, toLogical(e.tfinger.x, e.tfinger.y));
                }
                break;
            }
            // Touches also arrive as mouse events; those are skipped, fingers count once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    disp->dispatchTouchBegan(kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && mouseDown_)
                    disp->dispatchTouchMoved(kMouseTouch, Vec2(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    disp->dispatchTouchEnded(kMouseTouch, Vec2(float(e.button.x), float(e.button.y)));
                }
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.sym != SDLK_F11) disp->dispatchKeyPressed(mapKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym != SDLK_F11) disp->dispatchKeyReleased(mapKey(e.key.keysym.sym));
                break;
            default: break;
        }
    }

    WindowOptions opt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Application> app_;
    std::map<SDL_FingerID, int> fingers_;
    Uint64 last_ = 0;
    bool mouseDown_ = false;
};

}  // namespace

// The page's title and manifest name the game in a browser.
void nameTheApp(const WindowOptions&) {}

// A page always has its canvas to draw on: there is no display that could be missing.
bool startVideo(std::string* why) {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
    *why = std::string("cannot start video: ") + SDL_GetError();
    return false;
}

bool showErrorWindow(const std::string& title, const std::string& message) {
    web::showMessage(title, message);
    return true;
}

int runWindow(const WindowOptions& options, const std::function<std::unique_ptr<Application>()>& factory) {
    auto* host = new BrowserHost(options);
    if (!host->open() || !host->launch(factory)) {
        delete host;
        return 1;
    }
    web::startStorageSync();
    // The browser calls the frame from now on; this call does not return (the stack
    // unwinds), so every local of the start-up is gone from here.
    emscripten_set_main_loop_arg(&BrowserHost::frameOf, host, 0, 1);
    return 0;
}

}  // namespace eng
