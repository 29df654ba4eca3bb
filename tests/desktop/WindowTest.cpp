// The real desktop window, on SDL's offscreen video driver: a minimised or hidden window is
// the app in the background (its frame loop stops until the window is back), and the
// window opens where and as it was left, no smaller than its minimum.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WindowState.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 100; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(theWindow());
    SDL_PushEvent(&e);
}

// An app whose every frame calls `onFrame` with the frame's number, and that notes its
// trips to the background.
class FrameApp : public Application {
public:
    std::function<void(int)> onFrame;
    std::function<void(bool away)> onAway;
    int frames = 0, backgrounds = 0, foregrounds = 0, framesAway = 0;
    bool away = false;

    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setAnimationInterval(0.025);
        Scene* scene = Scene::create();
        scene->schedule(
            [this](float) {
                ++frames;
                if (away) ++framesAway;
                if (onFrame) onFrame(frames);
            },
            0.0f, "frames");
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        away = true;
        if (onAway) onAway(true);
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        away = false;
        if (onAway) onAway(false);
        Director::getInstance()->startAnimation();
    }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir = fs::temp_directory_path() / ("plumtally-window-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        FileUtils::getInstance()->setWritablePath(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs the window with an app built by `setUp` until the app ends itself.
    int run(const WindowOptions& o, const std::function<void(FrameApp&)>& setUp) {
        return runWindow(o, [&] {
            auto app = std::make_unique<FrameApp>();
            setUp(*app);
            return std::unique_ptr<Application>(std::move(app));
        });
    }
    fs::path placementFile() const { return dir / "window_placement.txt"; }
    fs::path dir;
};

// Two trips away: minimised and then hidden as well (one trip, back only once it is both
// restored and shown), then hidden alone. Events are pushed from another thread while the
// loop waits, as a desktop delivers them; SDL's own hide sends its event itself.
TEST_F(WindowTest, AMinimisedOrHiddenWindowStopsTheFrameLoopUntilItIsBack) {
    int framesAfter = 0, framesAway = -1;
    std::vector<std::string> seen;  // what the app saw, beside what had been sent by then
    std::atomic<const char*> lastSent{"nothing"};
    std::thread sender;
    std::atomic<bool> ended{false};
    auto send = [&](Uint8 what, const char* name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        lastSent = name;
        pushWindowEvent(what);
    };
    run(WindowOptions{}, [&](FrameApp& a) {
        a.onFrame = [&](int frame) {
            if (frame == 3) {
                pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                SDL_HideWindow(theWindow());
                sender = std::thread([&] {
                    send(SDL_WINDOWEVENT_RESTORED, "restored");  // still hidden: still away
                    send(SDL_WINDOWEVENT_SHOWN, "shown");
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    send(SDL_WINDOWEVENT_HIDDEN, "hidden");
                    send(SDL_WINDOWEVENT_SHOWN, "shown again");
                    // A window that never comes back would leave the loop waiting: close it.
                    for (int i = 0; i < 300 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (!ended) {
                        SDL_Event quit{};
                        quit.type = SDL_QUIT;
                        SDL_PushEvent(&quit);
                    }
                });
            }
            if (a.foregrounds == 2 && ++framesAfter == 5) {
                framesAway = a.framesAway;
                ended = true;
                Director::getInstance()->end();
            }
        };
        a.onAway = [&](bool away) { seen.push_back(std::string(away ? "away after " : "back after ") + lastSent.load()); };
    });
    if (sender.joinable()) sender.join();
    EXPECT_EQ(seen, (std::vector<std::string>{"away after nothing", "back after shown", "away after hidden",
                                              "back after shown again"}));
    EXPECT_EQ(framesAway, 0) << "no frame ran while the window was away";
    EXPECT_EQ(framesAfter, 5) << "the loop runs again once the window is back";
}

TEST_F(WindowTest, TheWindowOpensAsItWasLeftUnlessTheCommandLineSaysOtherwise) {
    bool fullAtStart = false;
    auto sizeAtStart = [&](const WindowOptions& o) {
        int w = 0, h = 0, minW = 0, minH = 0;
        run(o, [&](FrameApp& app) {
            app.onFrame = [&](int frame) {
                if (frame != 2) return;
                SDL_GetWindowSize(theWindow(), &w, &h);
                SDL_GetWindowMinimumSize(theWindow(), &minW, &minH);
                fullAtStart = SDL_GetWindowFlags(theWindow()) & SDL_WINDOW_FULLSCREEN;
                Director::getInstance()->end();
            };
        });
        EXPECT_GE(minW, 400);
        EXPECT_GE(minH, 240);
        return std::pair(w, h);
    };
    // The first time: the largest 5:3 window that fits the display comfortably, never
    // smaller than the game's 800 x 480 points.
    const std::pair<int, int> first = sizeAtStart(WindowOptions{});
    EXPECT_GE(first.first, 800) << "the first time";
    EXPECT_NEAR(first.first * 3, first.second * 5, 5) << "the first time";
    const WindowPlacement kept = WindowPlacement::load(placementFile().string());
    ASSERT_TRUE(kept.known) << "the window's place is kept when the game ends";
    EXPECT_EQ(kept.width, first.first);
    EXPECT_FALSE(kept.fullscreen);

    WindowPlacement left{.known = true, .x = 50, .y = 60, .width = 1000, .height = 700, .fullscreen = false};
    ASSERT_TRUE(left.save(placementFile().string()));
    EXPECT_EQ(sizeAtStart(WindowOptions{}), std::pair(1000, 700)) << "as it was left";
    WindowOptions given;
    given.width = 640;
    given.height = 400;
    given.sizeGiven = true;
    EXPECT_EQ(sizeAtStart(given), std::pair(640, 400)) << "--size wins";

    // Switched to full screen (F11) and left so, it opens full screen, unless the command
    // line asks for a window.
    run(WindowOptions{}, [&](FrameApp& app) {
        app.onFrame = [&](int frame) {
            if (frame == 2) SDL_SetWindowFullscreen(theWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP);
            if (frame == 4) Director::getInstance()->end();
        };
    });
    const WindowPlacement full = WindowPlacement::load(placementFile().string());
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.width, 640) << "the size the last run left it at is kept for when it leaves full screen";
    sizeAtStart(WindowOptions{});
    EXPECT_TRUE(fullAtStart);
    EXPECT_TRUE(WindowPlacement::load(placementFile().string()).fullscreen) << "still full screen at the end";
    WindowOptions windowed;
    windowed.fullscreenGiven = true;
    sizeAtStart(windowed);
    EXPECT_FALSE(fullAtStart);

    left.width = 100;  // below the minimum
    ASSERT_TRUE(left.save(placementFile().string()));
    EXPECT_EQ(sizeAtStart(WindowOptions{}).first, 400);

    // A damaged file is no placement: the window opens as the first time.
    std::ofstream(placementFile()) << "50 60 wide\n";
    EXPECT_EQ(sizeAtStart(WindowOptions{}), first);
}

}  // namespace
