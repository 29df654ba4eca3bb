// The desktop backend: a resizable SDL window whose picture keeps its aspect (the
// engine's logical size, letterboxed), real time, SDL_mixer audio.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Application;

struct WindowOptions {
    std::string title;  // the window's title, as the app names itself
    int width = 800, height = 480;  // the picture's size in points; the window's at first
    bool fullscreen = false;
    // Given on the command line: then they win over how the window was left last time (a
    // size given opens the window at that many points, not fitted to the display).
    bool sizeGiven = false, fullscreenGiven = false;
    std::string desktopId;  // the desktop entry's id: the window's class, the sound's icon
    // Whether the window opens where the game's was left and keeps its place for the next
    // start: not for a message shown instead of the game, which writes nothing.
    bool keepsPlacement = true;
};

// Starts SDL's video for a window that someone can see. SDL falls back to its off-screen
// driver when no display answers, and the game would run there unseen: only a driver asked
// for by name (SDL_VIDEODRIVER=offscreen, as tests do) may be one that shows nothing. On
// failure `why` names the cause in one line and video is shut again.
bool startVideo(std::string* why);

// Gives the window's class, the sound's name and its icon the game's names; before the
// video and the sound start, since SDL and the sound server read them then.
void nameTheApp(const WindowOptions& options);

// Runs the app until it ends or the window is closed; returns the process exit code.
int runWindow(const WindowOptions& options, const std::function<std::unique_ptr<Application>()>& factory);

// Shows `message` in a window of its own for when the game itself cannot start; returns
// false when there is no display to show it on.
bool showErrorWindow(const std::string& title, const std::string& message);

}  // namespace eng
