// Small readers of the driver's log and taps on the menu's layout, shared by the menu tests.
#pragma once
#include <string>
#include <vector>

#include "tests/support/AppFixture.h"
#include "menu/MenuSence.h"

struct Played {
    double time;
    std::string what;
};

// Events of one category ("effect", "music", "url", "bridge") whose text contains `part`.
inline std::vector<Played> eventsWith(const std::vector<eng::LoggedEvent>& log, const std::string& category,
                                      const std::string& part = "") {
    std::vector<Played> out;
    for (const auto& e : log)
        if (e.category == category && e.what.find(part) != std::string::npos) out.push_back({e.time, e.what});
    return out;
}

// Digit key of the parent gate, in window percent (the gate fills the window at 800 x 480).
inline void tapGateDigit(eng::Driver& driver, int d) {
    driver.tap(26.0f + 12.0f * float(d % 5), d < 5 ? 34.0f : 19.0f);
}

inline void tapGateAnswer(eng::Driver& driver, int a, int b, int c) {
    tapGateDigit(driver, a);
    tapGateDigit(driver, b);
    tapGateDigit(driver, c);
}
