#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/WindowFit.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;  // the desktop's and Android's Back
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::KEY_RETURN;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDLK_F11: return KeyCode::KEY_F11;
        case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
        default: return KeyCode::KEY_OTHER;
    }
}

class Window {
public:
    Window(const WindowOptions& o) : opt_(o) {}

    bool open() {
        std::string why;
        if (!startVideo(&why)) {
            std::fprintf(stderr, "plumtally: %s\n", why.c_str());
            return false;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (!TTF_WasInit()) TTF_Init();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const WindowSize size = initialWindowSize();
        window_ = SDL_CreateWindow(opt_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                   size.height, flags);
        if (!window_) {
            std::fprintf(stderr, "plumtally: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            std::fprintf(stderr, "plumtally: cannot create a renderer: %s\n", SDL_GetError());
            return false;
        }
        // The logical size keeps the picture's aspect when the window is resized (bars
        // fill the rest), and SDL maps mouse coordinates back into it for us.
        const Size drawable = useDrawableScale();
        renderer_ = std::make_unique<Renderer>(sdl_, drawable);
        Director* d = Director::getInstance();
        d->setRenderer(renderer_.get());
        d->setWinSize(Size(float(opt_.width), float(opt_.height)));
        d->setContentScale(scale_);
        d->setDrawEnabled(true);
        textinput::stop();  // on again only while an edit box has the focus
        return true;
    }

    // The first start opens a window fitted to the display; a size given opens as given.
    WindowSize initialWindowSize() const {
        SDL_Rect usable{0, 0, opt_.width, opt_.height};
        if (opt_.sizeGiven || SDL_GetDisplayUsableBounds(0, &usable) != 0) return {opt_.width, opt_.height};
        return firstWindowSize(usable.w, usable.h);
    }

    // The scene is drawn at the drawable's own pixels: the logical size is the game's
    // points times the drawable's pixels per point (SDL still letterboxes and maps the
    // mouse into it), and the director draws through that scale.
    Size useDrawableScale() {
        int dw = 0, dh = 0;
        if (SDL_GetRendererOutputSize(sdl_, &dw, &dh) != 0) dw = opt_.width, dh = opt_.height;
        scale_ = drawableScale(dw, dh, opt_.width, opt_.height);
        const int lw = std::max(1, int(std::lround(opt_.width * scale_)));
        const int lh = std::max(1, int(std::lround(opt_.height * scale_)));
        SDL_RenderSetLogicalSize(sdl_, lw, lh);
        return Size(float(lw), float(lh));
    }

    // A mouse position in the logical size, in the game's points.
    Vec2 toPoints(int x, int y) const { return Vec2(float(x) / scale_, float(y) / scale_); }

    // The app names its view once it has read its text table (the title in the game's
    // language), and the pack holds the icon; both are known only after the launch.
    void dress() {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view && !view->getViewName().empty()) SDL_SetWindowTitle(window_, view->getViewName().c_str());
        if (SDL_Surface* s = IMG_Load_RW(FileUtils::getInstance()->openFile("icon_64.png"), 1)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    ~Window() {
        Director::getInstance()->setRenderer(nullptr);
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void handle(const SDL_Event& e, Application* app) {
        Director* d = Director::getInstance();
        EventDispatcher* disp = d->getEventDispatcher();
        const bool inputOpen = d->isAnimating() && !d->isInTransition();
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_DIDENTERBACKGROUND:
                if (app) app->applicationDidEnterBackground();
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                if (app) app->applicationWillEnterForeground();
                break;
            case SDL_WINDOWEVENT:
                // On the desktop a minimised window is the app in the background.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && app) app->applicationDidEnterBackground();
                if (e.window.event == SDL_WINDOWEVENT_RESTORED && app && !d->isAnimating())
                    app->applicationWillEnterForeground();
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive here too, as SDL's touch-to-mouse events, already in
                // logical coordinates.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    disp->dispatchTouchBegan(0, toPoints(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) disp->dispatchTouchMoved(0, toPoints(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    disp->dispatchTouchEnded(0, toPoints(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    if (!e.key.repeat) {
                        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    break;
                }
                if (!e.key.repeat) disp->dispatchKeyPressed(mapKey(e.key.keysym.sym));
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym != SDLK_F11) disp->dispatchKeyReleased(mapKey(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                if (inputOpen && disp->onTextInput) disp->onTextInput(e.text.text);
                break;
            case SDL_TEXTEDITING:
                if (inputOpen && disp->onTextEditing) disp->onTextEditing(e.edit.text);
                break;
            default: break;
        }
    }

    int run(Application* app) {
        using clock = std::chrono::steady_clock;
        Director* d = Director::getInstance();
        auto last = clock::now();
        auto next = last;
        bool wasAnimating = d->isAnimating();
        while (!quit_ && !d->isEnded()) {
            SDL_Event e;
            if (!d->isAnimating()) {
                // Stopped (in the background): wait for events instead of spinning.
                if (SDL_WaitEventTimeout(&e, 100)) handle(e, app);
                wasAnimating = false;
                continue;
            }
            while (SDL_PollEvent(&e)) handle(e, app);
            if (quit_ || d->isEnded()) break;
            auto now = clock::now();
            if (!wasAnimating) {
                // Time spent stopped is not handed to the scene as one huge frame.
                last = now - std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(
                                 d->getAnimationInterval()));
                next = now;
                wasAnimating = true;
            }
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            d->mainLoop(dt);  // updates, draws and presents
            const auto interval =
                std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(d->getAnimationInterval()));
            next += interval;
            now = clock::now();
            // Deadlines advance by whole intervals, so the rate does not drift; after a
            // slow frame the schedule restarts from now, so lag never exceeds one frame.
            if (next < now - interval) next = now;
            std::this_thread::sleep_until(next);
        }
        return 0;
    }

private:
    WindowOptions opt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    bool mouseDown_ = false;
    float scale_ = 1;  // pixels of the drawable per point
};

// What a user can do something about: which display variable points nowhere.
std::string noDisplayCause() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasX = x11 && *x11, hasWayland = wayland && *wayland;
    std::string cause = "no display to open the game's window on: ";
    if (!hasX && !hasWayland) {
        cause += "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else {
        if (hasX) cause += std::string("the X display DISPLAY=\"") + x11 + "\" cannot be reached";
        if (hasX && hasWayland) cause += " and ";
        if (hasWayland)
            cause += std::string("the Wayland display WAYLAND_DISPLAY=\"") + wayland + "\" cannot be reached";
        if (!hasWayland) cause += " and WAYLAND_DISPLAY is not set";
        if (!hasX) cause += " and DISPLAY is not set";
    }
    return cause + " (--headless --play FILE runs without one)";
}

// Without XDG_RUNTIME_DIR a Wayland display can only be a socket named by an absolute
// WAYLAND_DISPLAY; trying it anyway only adds a line of the Wayland library to ours.
std::string driversWorthTrying() {
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((runtime && *runtime) || (wayland && wayland[0] == '/')) return "";
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (SDL_strcmp(name, "wayland") == 0) continue;
        if (!list.empty()) list += ',';
        list += name;
    }
    return list;
}

}  // namespace

bool startVideo(std::string* why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    const std::string drivers = chosen ? "" : driversWorthTrying();
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const int rc = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!drivers.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        *why = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (unseen && !chosen) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        *why = noDisplayCause();
        return false;
    }
    return true;
}

bool showErrorWindow(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

int runWindow(const WindowOptions& options, const std::function<std::unique_ptr<Application>()>& factory) {
    Window window(options);
    if (!window.open()) return 1;
    AudioEngine::useVirtualPlayer(false);
    std::unique_ptr<Application> app = factory ? factory() : nullptr;
    if (!app) return 1;
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return 1;
    window.dress();
    int rc = window.run(app.get());
    Director::getInstance()->reset();
    AudioEngine::getInstance()->end();
    app.reset();
    return rc;
}

}  // namespace eng
