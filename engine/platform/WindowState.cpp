#include "engine/platform/WindowState.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace eng {

WindowPlacement WindowPlacement::load(const std::string& file) {
    WindowPlacement p;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return p;
    std::istringstream fields(line);
    int full = 0;
    std::string extra;
    // A damaged or odd file is no placement at all: the window opens as it would the first time.
    if (!(fields >> p.x >> p.y >> p.width >> p.height >> full) || (fields >> extra)) return p;
    if (p.width < 1 || p.height < 1 || p.width > 16384 || p.height > 16384 || (full != 0 && full != 1)) return p;
    p.fullscreen = full == 1;
    p.known = true;
    return p;
}

bool WindowPlacement::save(const std::string& file) const {
    // Written beside and renamed over, so a kill while writing leaves the old placement.
    const std::string tmp = file + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << x << ' ' << y << ' ' << width << ' ' << height << ' ' << (fullscreen ? 1 : 0) << '\n';
        if (!out.flush()) return false;
    }
    return std::rename(tmp.c_str(), file.c_str()) == 0;
}

WindowPresence::Change WindowPresence::set(bool& flag, bool on) {
    const bool before = away();
    flag = on;
    if (away() == before) return Change::None;
    return away() ? Change::Background : Change::Foreground;
}

}  // namespace eng
