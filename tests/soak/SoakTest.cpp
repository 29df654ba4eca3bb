// Random play of the whole app from its menu, as a restless child would: it looks at what is
// on screen (widgets, sprites a scene tests touches against, labels), taps, drags, presses
// Back and types into focused boxes, and starts the app again whenever it ends. Forms post
// to a local HTTPS server. Every step goes to a step file first (one per app run), so any
// failure reproduces with `plumtally --headless --play` on the same data folder, or with the
// same seed here.
//
// Settings from the environment: PLUMTALLY_SOAK_SECONDS (virtual seconds of play, 1800 by
// default, which `make test` runs), PLUMTALLY_SOAK_SEED, PLUMTALLY_SOAK_DIR (where the
// step files go; a temporary folder by default). `make soak` runs hours of it under the
// address and undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "common/Settings.h"
#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Widget.h"
#include "tests/support/AppFixture.h"
#include "tests/support/HttpsTestServer.h"

namespace fs = std::filesystem;

namespace {

double envNumber(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

struct Target {
    eng::Vec2 percent;
    double weight;
    bool editBox;
};

class Soak : public AppFixture {
protected:
    Soak() {
        setenv("PLUMTALLY_SERVICE_ENDPOINT", server.baseUrl().c_str(), 1);
        setenv("PLUMTALLY_CA_BUNDLE", server.caFile().c_str(), 1);
        Settings::reload();
    }
    ~Soak() override {
        eng::network::HttpClient::getInstance()->waitIdle(10);
        unsetenv("PLUMTALLY_SERVICE_ENDPOINT");
        unsetenv("PLUMTALLY_CA_BUNDLE");
        Settings::reload();
    }

    // What a finger could aim at: visible nodes inside the window, not larger than most
    // of it (backgrounds are reached by the random points); widgets count most.
    std::vector<Target> targets() {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        std::vector<Target> out;
        driver().findNodes([&](eng::Node* n) {
            if (!n->isVisibleInTree() || !n->isRunning()) return false;
            const eng::Size s = n->getContentSize();
            if (s.width < 4 || s.height < 4) return false;
            const eng::Vec2 a = n->convertToWorldSpace(eng::Vec2(0, 0));
            const eng::Vec2 b = n->convertToWorldSpace(eng::Vec2(s.width, s.height));
            const float w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
            if (w * h > 0.6f * win.width * win.height) return false;
            const eng::Vec2 c = driver().worldCenterOf(n);
            if (c.x < 1 || c.y < 1 || c.x > win.width - 1 || c.y > win.height - 1) return false;
            double weight = 0;
            auto* widget = dynamic_cast<eng::ui::Widget*>(n);
            if (widget)
                weight = widget->isEnabled() ? 4 : 0.5;
            else if (dynamic_cast<eng::Sprite*>(n))
                weight = 1;
            else if (dynamic_cast<eng::Label*>(n))
                weight = 0.3;
            if (weight > 0)
                out.push_back({{100 * c.x / win.width, 100 * c.y / win.height}, weight,
                               dynamic_cast<eng::ui::EditBox*>(n) != nullptr});
            return false;
        });
        return out;
    }

    // The next step as a step-file line.
    std::string nextStep(bool& typing) {
        std::uniform_real_distribution<double> unit(0, 1);
        auto pct = [&](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.3f", v);
            return std::string(buf);
        };
        auto randomPoint = [&] { return eng::Vec2(float(2 + 96 * unit(rng)), float(2 + 96 * unit(rng))); };
        if (typing) {
            typing = false;
            static const char* texts[] = {"hello", "a&b=c+d%20", "\xE6\x88\x91\xE5\x96\x9C\xE6\xAC\xA2", "1 2 3",
                                          "line", "\xF0\x9F\x98\x80 ok"};
            return std::string("type ") + texts[rng() % std::size(texts)];
        }
        const std::vector<Target> all = targets();
        double total = 0;
        for (const Target& t : all) total += t.weight;
        auto pick = [&]() -> const Target* {
            if (all.empty()) return nullptr;
            double r = unit(rng) * total;
            for (const Target& t : all)
                if ((r -= t.weight) <= 0) return &t;
            return &all.back();
        };
        const double roll = unit(rng);
        const bool atMenu = driver().screenName() == "MenuSence";
        if (roll < 0.62) {
            const Target* t = pick();
            if (!t) return "wait 0.5";
            typing = t->editBox;
            return "tap " + pct(t->percent.x) + " " + pct(t->percent.y);
        }
        if (roll < 0.72) {
            const eng::Vec2 p = randomPoint();
            return "tap " + pct(p.x) + " " + pct(p.y);
        }
        if (roll < 0.84) {
            const Target* t = pick();
            const eng::Vec2 from = t ? t->percent : randomPoint();
            const eng::Vec2 to = randomPoint();
            return "drag " + pct(from.x) + " " + pct(from.y) + " " + pct(to.x) + " " + pct(to.y) + " " +
                   pct(0.1 + unit(rng));
        }
        if (roll < (atMenu ? 0.845 : 0.9)) return "back";
        return "wait " + pct(0.5 + 4 * unit(rng));
    }

    testsupport::HttpsTestServer server;
    std::mt19937 rng;
};

TEST_F(Soak, RandomPlayFromTheMenuNeitherCrashesNorHangs) {
    const double budget = envNumber("PLUMTALLY_SOAK_SECONDS", 1800);
    const unsigned seed = unsigned(envNumber("PLUMTALLY_SOAK_SEED", 20261223));
    fs::path dir = std::getenv("PLUMTALLY_SOAK_DIR") ? fs::path(std::getenv("PLUMTALLY_SOAK_DIR"))
                                                      : fs::path(driver().dataDir()) / "soak-steps";
    fs::create_directories(dir);
    rng.seed(seed);
    std::printf("soak: seed %u, %.0f s of virtual play, step files in %s\n", seed, budget, dir.c_str());
    std::fflush(stdout);

    // A step that does not come back within a minute of real time is a hang: say which.
    std::atomic<long> progress{0};
    std::atomic<bool> done{false};
    std::string current;
    std::thread watchdog([&] {
        long seen = -1;
        auto last = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (progress != seen) {
                seen = progress;
                last = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last > std::chrono::seconds(60)) {
                std::fprintf(stderr, "soak: hang at step %ld (seed %u, steps %s)\n", seen, seed, current.c_str());
                std::abort();
            }
        }
    });

    startToMenu(false);  // a first start: the consent dialog is part of the play
    std::set<std::string> screens;
    double played = 0;
    int run = 1;
    long steps = 0;
    bool typing = false;
    auto openRun = [&](std::ofstream& file) {
        current = (dir / ("soak-" + std::to_string(seed) + "-run" + std::to_string(run) + ".steps")).string();
        file = std::ofstream(current, std::ios::trunc);
        file << "# soak seed " << seed << ", run " << run << " (play the runs in order on one --data-dir)\n";
    };
    std::ofstream file;
    openRun(file);
    std::string out;
    while (played < budget) {
        if (driver().appEnded()) {
            ++run;
            openRun(file);
            driver().restart();
            typing = false;
        }
        screens.insert(driver().screenName());
        const std::string step = nextStep(typing);
        const double pause = 0.05 + 1.2 * std::uniform_real_distribution<double>(0, 1)(rng);
        char waitLine[32];
        std::snprintf(waitLine, sizeof waitLine, "wait %.3f", pause);
        file << step << "\n" << waitLine << "\n" << std::flush;
        const double before = driver().now();
        ASSERT_TRUE(driver().playSteps({step, waitLine}, out))
            << driver().lastError() << " (seed " << seed << ", steps " << current << ")";
        played += std::max(driver().now() - before, pause);
        out.clear();
        ++steps;
        ++progress;
    }
    done = true;
    watchdog.join();
    std::string list;
    for (const auto& s : screens) list += " " + s;
    std::printf("soak: %ld steps, %d app runs, %zu screens:%s; %zu form posts received\n", steps, run,
                screens.size(), list.c_str(), server.requests().size());
    // The play must really get around; a stuck menu would pass every other check.
    EXPECT_GE(screens.size(), 8u) << list;
}

}  // namespace
