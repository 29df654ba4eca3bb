#include "engine/platform/SdlWindow.h"
#include "engine/core/AppNames.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Texture.h"
#include "engine/events/Events.h"
#include "engine/platform/Application.h"
#include "engine/platform/DrawableScale.h"
#include "engine/platform/GlProbe.h"
#include "engine/platform/KeyMap.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SdlPointer.h"
#include "engine/platform/TextInput.h"
#include "engine/platform/WindowCanvas.h"
#include "engine/platform/WindowFit.h"
#include "engine/platform/WindowState.h"
#include "engine/storage/FileUtils.h"

namespace eng {

namespace {

// One probe per process, started with the video (startVideo) and read when the window
// picks its renderer.
GlProbe& windowProbe() {
    static GlProbe probe;
    return probe;
}

std::string placementFile() { return FileUtils::getInstance()->getWritablePath() + "window_placement.txt"; }

// Below this the buttons are too small to hit; half the design size.
constexpr int kMinWidth = 400, kMinHeight = 240;

class Window {
public:
    Window(const WindowOptions& o)
        : opt_(o),
          pointer_([this](float x, float y) { return fingerToView(x, y); }, [this](int x, int y) { return point(x, y); }) {}

    bool open() {
        nameTheApp(opt_);
        std::string why;
        if (!startVideo(&why)) {
            eng::say("%s", why.c_str());
            return false;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        if (!TTF_WasInit()) TTF_Init();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        const WindowPlacement at = startPlacement();
        if (at.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(opt_.title.c_str(), at.x, at.y, at.width, at.height, flags);
        if (!window_) {
            eng::say("cannot open a window: %s", SDL_GetError());
            return false;
        }
        placement_ = at;
        if (!openRenderer()) {
            eng::say("cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        Director* d = Director::getInstance();
        d->setRenderer(renderer_.get());
        d->setWinSize(Size(float(opt_.width), float(opt_.height)));
        d->setContentScale(scale_);
        d->setDrawEnabled(true);
        textinput::stop();  // on again only while an edit box has the focus
        // After the renderer, which may make the window anew without it.
        SDL_SetWindowMinimumSize(window_, kMinWidth, kMinHeight);
        settlePresence();
        return true;
    }

    // The first start opens a window fitted to the display; a size given opens as given.
    WindowSize initialWindowSize() const {
        SDL_Rect usable{0, 0, opt_.width, opt_.height};
        if (opt_.sizeGiven || SDL_GetDisplayUsableBounds(0, &usable) != 0) return {opt_.width, opt_.height};
        return firstWindowSize(usable.w, usable.h);
    }

    // The scene is drawn at the drawable's own pixels (DrawableScale.h).
    Size useDrawableScale() {
        const DrawableScale drawn = eng::useDrawableScale(sdl_, opt_.width, opt_.height);
        scale_ = drawn.scale;
        return drawn.logical;
    }

    // A mouse position in the logical size, in the game's points.
    Vec2 toPoints(int x, int y) const { return Vec2(float(x) / scale_, float(y) / scale_); }

    // The app names its view once it has read its text table (the title in the game's
    // language), and the pack holds the icon; both are known only after the launch.
    void dress() {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view && !view->getViewName().empty()) SDL_SetWindowTitle(window_, view->getViewName().c_str());
        // The 1 makes SDL_image close the stream itself. SDL copies the icon's pixels, so the
        // surface can be freed straight away. If no picture loads, the default icon stays.
        if (SDL_Surface* s = IMG_Load_RW(FileUtils::getInstance()->openFile("icon_64.png"), 1)) {
            SDL_SetWindowIcon(window_, s);
            SDL_FreeSurface(s);
        }
    }

    ~Window() {
        keepPlacement();
        Director::getInstance()->setRenderer(nullptr);
        renderer_.reset();
        if (canvas_)
            canvas_.reset();  // its renderer goes with it
        else if (sdl_)
            SDL_DestroyRenderer(sdl_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    void handle(const SDL_Event& e, Application* app) {
        Director* d = Director::getInstance();
        EventDispatcher* disp = d->getEventDispatcher();
        const bool inputOpen = d->isAnimating() && !d->isInTransition();
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_DIDENTERBACKGROUND: present(presence_.minimised(true), app); break;
            case SDL_APP_WILLENTERFOREGROUND: present(presence_.minimised(false), app); break;
            case SDL_WINDOWEVENT: onWindowEvent(e.window, app); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: pointer_.handle(e, disp); break;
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

    // Making the window and its renderer shows it (and may hide and show it again, when
    // the renderer needs the window made anew): those events are not the app leaving and
    // coming back. From here on the window's events tell its state.
    void settlePresence() {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        const Uint32 state = SDL_GetWindowFlags(window_);
        presence_.minimised(state & SDL_WINDOW_MINIMIZED);
        presence_.hidden(state & SDL_WINDOW_HIDDEN);
    }

    // On the desktop a minimised or hidden window is the app in the background: its frame
    // loop stops until the window is back.
    void onWindowEvent(const SDL_WindowEvent& w, Application* app) {
        switch (w.event) {
            case SDL_WINDOWEVENT_MINIMIZED: present(presence_.minimised(true), app); break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: present(presence_.minimised(false), app); break;
            case SDL_WINDOWEVENT_HIDDEN: present(presence_.hidden(true), app); break;
            case SDL_WINDOWEVENT_SHOWN: present(presence_.hidden(false), app); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A window that lost the pointer may never hear of the fingers it had.
                pointer_.cancelAll(Director::getInstance()->getEventDispatcher());
                break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: notePlacement(); break;
            default: break;
        }
    }
    static void present(WindowPresence::Change c, Application* app) {
        if (!app) return;
        if (c == WindowPresence::Change::Background) app->applicationDidEnterBackground();
        if (c == WindowPresence::Change::Foreground) app->applicationWillEnterForeground();
    }

    // Where the window opens: where it was left, unless the command line says otherwise or
    // that place is on no screen any more; centred the first time.
    WindowPlacement startPlacement() const {
        WindowPlacement at;
        at.x = at.y = SDL_WINDOWPOS_CENTERED;
        const WindowSize first = initialWindowSize();
        at.width = first.width;
        at.height = first.height;
        at.fullscreen = opt_.fullscreen;
        if (!opt_.keepsPlacement) return at;
        const WindowPlacement last = WindowPlacement::load(placementFile());
        if (!last.known) return at;
        if (!opt_.fullscreenGiven) at.fullscreen = last.fullscreen;
        if (opt_.sizeGiven) return at;
        at.width = std::max(last.width, kMinWidth);
        at.height = std::max(last.height, kMinHeight);
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            const SDL_Point corner{last.x + 40, last.y + 40};
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && SDL_PointInRect(&corner, &r)) {
                at.x = last.x;
                at.y = last.y;
            }
        }
        return at;
    }
    // The place and size of the window as a window (not full screen, maximised or
    // minimised), kept as they change; full screen is read when the game ends.
    void notePlacement() {
        const Uint32 f = SDL_GetWindowFlags(window_);
        if (f & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
        // The place of the frame, not of the picture inside it: a new window is put by its
        // frame, and the picture's place would move it down by its title bar each run.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
        SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
        placement_.x -= left;
        placement_.y -= top;
        SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
    }
    void keepPlacement() {
        if (!window_ || !opt_.keepsPlacement) return;
        notePlacement();
        placement_.fullscreen = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        if (!placement_.save(placementFile()))
            eng::say("cannot keep the window's place in %s", placementFile().c_str());
    }
    // SDL gives a finger's place from 0 to 1 across the window; the view works in the
    // logical points the letterboxed picture is drawn in, as mouse events arrive.
    Vec2 fingerToView(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (canvas_) return point(int(x * float(w)), int(y * float(h)));  // the canvas keeps its own letterbox
        float lx = 0, ly = 0;
        SDL_RenderWindowToLogical(sdl_, int(x * float(w)), int(y * float(h)), &lx, &ly);
        return Vec2(lx / scale_, ly / scale_);
    }

    int run(Application* app) {
        using clock = std::chrono::steady_clock;
        Director* d = Director::getInstance();
        auto last = clock::now();
        auto next = last;
        bool wasAnimating = d->isAnimating();
        while (!quit_ && !d->isEnded()) {
            SDL_Event e;
            // Events are still handled while stopped, since the one that brings the app back
            // arrives this way. The 100 ms limit lets the loop notice an end or a restart made
            // elsewhere.
            if (!d->isAnimating()) {
                // Stopped (in the background): wait for events instead of spinning.
                if (SDL_WaitEventTimeout(&e, 100)) handle(e, app);
                wasAnimating = false;
                continue;
            }
            while (SDL_PollEvent(&e)) handle(e, app);
            // An event may just have ended the run, and no further frame is drawn then.
            if (quit_ || d->isEnded()) break;
            auto now = clock::now();
            // Example: after five seconds in the background at a 1/60 s interval, last is set to
            // 1/60 s ago, so the first frame gets about 0.017 s instead of 5.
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
            // Example with a 16 ms interval and a frame due at 100: the next is due at 116. If the
            // work ends at 125, 116 is kept, the sleep returns at once and the loop catches up. If
            // it ends at 140, 116 is more than one interval behind, so the schedule restarts at
            // 140.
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
    // The accelerated renderer on a real GPU; SDL's software renderer drawing the engine's
    // own paths into a canvas where the GL renderer is a software rasterizer, or where
    // <PREFIX>_RENDERER says so (RendererChoice.h). Makes sdl_ and renderer_.
    bool openRenderer() {
        const char* choiceSetting = setting("RENDERER");
        bool forced = false;
        WindowRenderer choice = forcedWindowRenderer(choiceSetting, forced);
        if (!forced) choice = chooseWindowRenderer(choiceSetting, windowProbe().result());
        if (choice == WindowRenderer::Accelerated) {
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            if (!sdl_) choice = WindowRenderer::Software;
        }
        if (choice == WindowRenderer::Software) {
            // Without this hint SDL would put the window surface itself on a GL texture.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            canvas_ = std::make_unique<WindowCanvas>(window_, opt_.width, opt_.height);
            if (canvas_->ok() && SDL_GetWindowSurface(window_)) {
                sdl_ = canvas_->renderer();
                renderer_ = std::make_unique<Renderer>(sdl_, Size(float(opt_.width), float(opt_.height)),
                                                       canvas_->surface());
                renderer_->setPresenter([c = canvas_.get()] { c->present(); });
                return true;
            }
            canvas_.reset();
            sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdl_) return false;
        // The logical size keeps the picture's aspect when the window is resized (bars
        // fill the rest), and SDL maps mouse coordinates back into it for us.
        const Size drawable = useDrawableScale();
        renderer_ = std::make_unique<Renderer>(sdl_, drawable);
        return true;
    }

    // A mouse position as SDL gives it, in the game's points.
    Vec2 point(int x, int y) const { return canvas_ ? canvas_->toPicture(x, y) : toPoints(x, y); }

    WindowOptions opt_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<WindowCanvas> canvas_;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    SdlPointer pointer_;
    WindowPresence presence_;
    WindowPlacement placement_;
    float scale_ = 1;  // pixels of the drawable per point (1 on the software canvas)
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

// The names a desktop shows for the game: its window's class, which ties the window to
// its desktop entry (and so to its icon and name in docks and task lists), and the name
// and icon of its sound in the volume mixer. Set before SDL opens video or sound.
void nameTheApp(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_APP_NAME, o.title.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, o.title.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, o.title.c_str());
    if (o.desktopId.empty()) return;
    // SDL and the sound server read these from the environment (a value the user set
    // stays): the class of X11 and Wayland windows, and the icon of the sound's client.
    setenv("SDL_VIDEO_X11_WMCLASS", o.desktopId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.desktopId.c_str(), 0);
    setenv("PULSE_PROP_application.icon_name", o.desktopId.c_str(), 0);
}

bool startVideo(std::string* why) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = asked && *asked;
    const std::string drivers = chosen ? "" : driversWorthTrying();
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // The probe's child must be forked before this process holds a display connection (a
    // child sharing it would write into the parent's stream and break it), and after the
    // drivers worth trying are set, which it inherits.
    static bool probed = false;
    if (!probed && !SDL_WasInit(SDL_INIT_VIDEO)) {
        probed = true;
        bool forced = false;
        forcedWindowRenderer(setting("RENDERER"), forced);
        if (!forced) windowProbe().start();
    }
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

// SDL allows this box without an initialised video system, so it still works after a Window has
// shut SDL down. True means that it was shown.
bool showErrorWindow(const std::string& title, const std::string& message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

// Returns 1 when the window cannot open, the factory gives no app or the launch is refused;
// otherwise 0, once the loop has ended.
int runWindow(const WindowOptions& options, const std::function<std::unique_ptr<Application>()>& factory) {
    // Declared before the app, so that on an early return the app is destroyed while the window
    // and renderer still exist.
    Window window(options);
    if (!window.open()) return 1;
    AudioEngine::useVirtualPlayer(false);
    std::unique_ptr<Application> app = factory ? factory() : nullptr;
    if (!app) return 1;
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) return 1;
    window.dress();
    int rc = window.run(app.get());
    // The Director is reset and audio ended while the app object still exists; the app goes next,
    // and the window last, when the function returns.
    Director::getInstance()->reset();
    AudioEngine::getInstance()->end();
    app.reset();
    return rc;
}

}  // namespace eng
