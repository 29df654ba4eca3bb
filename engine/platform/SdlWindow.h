// The desktop backend: a resizable SDL window whose picture keeps its aspect (the
// engine's logical size, letterboxed), real time, SDL_mixer audio.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Application;

struct WindowOptions {
    std::string title = "Plum Tally";
    int width = 800, height = 480;  // the game's points (and the window's, when given)
    bool fullscreen = false;
    // The window's size was given (--size): open it at the points' size, not fitted to the display.
    bool sizeGiven = false;
};

// Starts SDL's video for a window that someone can see. SDL falls back to its off-screen
// driver when no display answers, and the game would run there unseen: only a driver asked
// for by name (SDL_VIDEODRIVER=offscreen, as tests do) may be one that shows nothing. On
// failure `why` names the cause in one line and video is shut again.
bool startVideo(std::string* why);

// Runs the app until it ends or the window is closed; returns the process exit code.
int runWindow(const WindowOptions& options, const std::function<std::unique_ptr<Application>()>& factory);

// Shows `message` in a window of its own for when the game itself cannot start; returns
// false when there is no display to show it on.
bool showErrorWindow(const std::string& title, const std::string& message);

}  // namespace eng
