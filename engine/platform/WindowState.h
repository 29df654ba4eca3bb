// What the desktop window keeps between runs and what it makes of being out of sight.
#pragma once
#include <string>

namespace eng {

// The window's place, size and full-screen state as it was when the game last ended, in a
// small text file of the data folder ("x y width height fullscreen").
struct WindowPlacement {
    bool known = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    static WindowPlacement load(const std::string& file);
    bool save(const std::string& file) const;
};

// A window that is minimised or hidden is the app in the background; it comes back when
// it is both restored and shown. Either may come first, and a window that is minimised
// and then hidden enters the background once.
class WindowPresence {
public:
    enum class Change { None, Background, Foreground };
    Change minimised(bool on) { return set(minimised_, on); }
    Change hidden(bool on) { return set(hidden_, on); }
    bool away() const { return minimised_ || hidden_; }

private:
    Change set(bool& flag, bool on);
    bool minimised_ = false, hidden_ = false;
};

}  // namespace eng
