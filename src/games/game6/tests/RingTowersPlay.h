// Moving rings as a child does, by dragging them with a finger: the ring towers' own
// tests and their row of the frame tests play the levels with these.
#pragma once
#include "engine/testing/Driver.h"

namespace ring_towers {

constexpr float kTowerX[4] = {0, 25, 55, 85};  // percent of the window width

// Drags the ring under the finger from tower `from` to x percent `toX`. Low in the
// window, clear of the hint picture and the buttons.
inline void dragTo(eng::Driver& driver, int from, float toX) {
    driver.drag({kTowerX[from], 12}, {toX, 12}, 0.1);
    driver.frame();
}

inline void move(eng::Driver& driver, int from, int to) { dragTo(driver, from, kTowerX[to]); }

// Moves `n` rings from `from` to `to` by the rules, through touches.
inline void solve(eng::Driver& driver, int n, int from, int to, int via) {
    if (n == 0) return;
    solve(driver, n - 1, from, via, to);
    move(driver, from, to);
    solve(driver, n - 1, via, to, from);
}

}  // namespace ring_towers
