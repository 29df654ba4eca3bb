// The browser host: the same SDL window and renderer as the desktop's, but the browser
// owns the loop. Each animation frame calls `frame`, so nothing here may block, and what
// the loop needs lives on the heap: the start-up function unwinds once the loop is set.
// Touches arrive as SDL's finger events, one engine touch per finger, so the platformer's
// run and jump work together; the mouse is a touch of its own (SdlPointer, as on the
// desktop). The canvas's backing store is its CSS size times devicePixelRatio, and the
// scene is drawn at those pixels through the content scale, as the desktop window is.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/AppNames.h"
#include "engine/core/Director.h"
#include "engine/core/Label.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/DrawableScale.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/SdlPointer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/web/Page.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// A frame longer than this (the tab was hidden, the machine busy) is handed on as this:
// the scenes' animations do not jump, while the clock, which the play-time limit reads,
// keeps wall time.
constexpr float kLongestFrame = 0.1f;

class BrowserHost {
public:
    explicit BrowserHost(const WindowOptions& o)
        : opt_(o),
          pointer_([this](float x, float y) { return fingerToView(x, y); },
                   [this](int x, int y) { return Vec2(float(x) / scale_, float(y) / scale_); }) {}

    bool open() {
        // Keys reach the game only while its canvas has the focus; typed text comes from
        // the page's own input box instead (see TextInput), which brings up a tablet's
        // keyboard and its input methods.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            eng::say("cannot start video: %s", SDL_GetError());
            return false;
        }
        IMG_Init(IMG_INIT_PNG);
        if (!TTF_WasInit()) TTF_Init();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Resizable: SDL then sizes the canvas's backing store from its CSS size (the page's
        // stylesheet fits it to the page) times devicePixelRatio, and follows the page's
        // resizes; the logical size below keeps the picture 5:3 within it.
        window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opt_.width,
                                   opt_.height, SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            eng::say("cannot open a window: %s", SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            eng::say("cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        const DrawableScale drawn = useDrawableScale(sdl_, opt_.width, opt_.height);
        scale_ = drawn.scale;
        renderer_ = std::make_unique<Renderer>(sdl_, drawn.logical);
        Director* d = Director::getInstance();
        d->setRenderer(renderer_.get());
        d->setWinSize(Size(float(opt_.width), float(opt_.height)));
        d->setContentScale(scale_);
        // The page fetched the pictures of one density, by devicePixelRatio (app.js): that
        // set is the one drawn from, whatever the canvas's size makes of the engine's own
        // choice. Text is still drawn at the canvas's real pixels.
        if (const int fetched = web::fetchedPictureDensity()) FileUtils::getInstance()->setPictureDensity(fetched);
        eng::say("drawing at %.2f pixels per point, %dx pictures", double(scale_),
                    FileUtils::getInstance()->getPictureDensity());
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

    // SDL gives a finger's place from 0 to 1 across the canvas; the view works in points.
    Vec2 fingerToView(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(sdl_, int(x * float(w)), int(y * float(h)), &lx, &ly);
        return Vec2(lx / scale_, ly / scale_);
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
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: pointer_.handle(e, disp); break;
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
    SdlPointer pointer_;
    Uint64 last_ = 0;
    float scale_ = 1;  // pixels of the canvas's backing store per point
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

// The file a picture name resolves to in the set in use ("" when there is none): lets the
// page (and its tests) see which density the pictures are drawn from.
extern "C" EMSCRIPTEN_KEEPALIVE const char* engine_picture_file(const char* name) {
    static std::string path;
    path = name ? eng::FileUtils::getInstance()->fullPathForPicture(name) : std::string();
    return path.c_str();
}
