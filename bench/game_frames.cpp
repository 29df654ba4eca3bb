// Frame cost of the busiest mini-game screens against the static menu, in one run of the
// real app headless with every frame drawn by the software renderer at 800 x 480:
// memory cards level 3 while two cards turn, hamster holes level 3 in play.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "games/game5/GameSence5.h"
#if __has_include("games/game8/GameSence8.h")
#include "games/game8/GameSence8.h"
#define HAVE_GAME8 1
#endif

using namespace eng;

namespace {

Driver& app() {
    static std::unique_ptr<Driver> driver = [] {
        DriverOptions options;
        options.drawEveryFrame = true;
        auto d = std::make_unique<Driver>(options, [] {
            return std::unique_ptr<Application>(std::make_unique<AppDelegate>());
        });
        d->start();
        // Consent given before, so the menu opens without its first-start dialog.
        UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 1);
        d->runUntil([&] { return d->screenName() == "MenuSence" && !Director::getInstance()->isInTransition(); },
                    30.0);
        return d;
    }();
    return *driver;
}

void show(Scene* scene) {
    Driver& d = app();
    Director::getInstance()->replaceScene(scene);
    d.runUntil([&] { return d.runningScene() == scene; }, 5.0);
}

void BM_MenuFrame(benchmark::State& state) {
    Driver& d = app();
    d.runUntil([&] { return d.screenName() == "MenuSence"; }, 5.0);
    for (auto _ : state) d.frame();
}

// Two non-matching cards turned together; only the frames of their turn are timed.
void BM_MemoryCardsTwoTurningFrame(benchmark::State& state) {
    Driver& d = app();
    GameSence5* game = nullptr;
    int turningFrames = 0;
    auto restart = [&] {
        show(GameSence5::createScene(3, false));
        game = dynamic_cast<GameSence5*>(d.runningLayer());
        Sprite* first = game->getCards()[0];
        Sprite* second = nullptr;
        for (Sprite* c : game->getCards())
            if (c->getTag() != first->getTag()) second = c;
        d.tapAt(d.worldCenterOf(first));
        d.tapAt(d.worldCenterOf(second));
        turningFrames = 0;
    };
    restart();  // set-up outside the loop is not timed
    for (auto _ : state) {
        d.frame();
        // A turn lasts 0.3 s: twelve frames.
        if (++turningFrames == 12) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
}

#ifdef HAVE_GAME8
void BM_HamsterHolesFrame(benchmark::State& state) {
    Driver& d = app();
    show(GameSence8::createScene(3, false));
    d.advance(3.0);  // hamsters have started to pop up
    for (auto _ : state) d.frame();
}
#endif

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCardsTwoTurningFrame)->Unit(benchmark::kMillisecond);
#ifdef HAVE_GAME8
BENCHMARK(BM_HamsterHolesFrame)->Unit(benchmark::kMillisecond);
#endif

class Collect : public benchmark::ConsoleReporter {
public:
    // Without colour codes, so the figure lines below start at the line's start.
    Collect() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                ms[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double menu = reporter.ms["BM_MenuFrame"];
    auto line = [&](const char* name, const char* bench) {
        auto it = reporter.ms.find(bench);
        if (it == reporter.ms.end()) return;
        std::printf("%s_frame_ms: %.3f ms\n", name, it->second);
        if (menu > 0 && it->second != menu) std::printf("%s_vs_menu: %.3f x\n", name, it->second / menu);
    };
    line("menu", "BM_MenuFrame");
    line("memory_cards_level3_two_turning", "BM_MemoryCardsTwoTurningFrame");
    line("hamster_holes_level3", "BM_HamsterHolesFrame");
    return 0;
}
