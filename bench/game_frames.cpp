// Frame cost of the busiest mini-game screens against the static menu, in one run of the
// real app headless with every frame drawn by the software renderer at 800 x 480:
// memory cards level 3 while two cards turn, hamster holes level 3 in play.
#include "bench/support/BenchSupport.h"
#include "engine/Engine.h"
#include "games/game5/GameSence5.h"
#if __has_include("games/game8/GameSence8.h")
#include "games/game8/GameSence8.h"
#define HAVE_GAME8 1
#endif

using namespace eng;

namespace {

Driver& app() {
    DriverOptions options;
    options.drawEveryFrame = true;
    return bench::sharedApp(options);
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
        game = bench::show<GameSence5>(d, GameSence5::createScene(3, false));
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
    bench::show(d, GameSence8::createScene(3, false));
    d.advance(3.0);  // hamsters have started to pop up
    for (auto _ : state) d.frame();
}
#endif

BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCardsTwoTurningFrame)->Unit(benchmark::kMillisecond);
#ifdef HAVE_GAME8
BENCHMARK(BM_HamsterHolesFrame)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    const double menu = reporter.time("BM_MenuFrame");
    auto line = [&](const std::string& name, const char* key) {
        auto it = reporter.ms.find(key);
        if (it == reporter.ms.end()) return;
        bench::printFigure(name + "_frame_ms", it->second, "ms");
        if (it->second != menu) bench::printRatio(name + "_vs_menu", it->second, menu);
    };
    line("menu", "BM_MenuFrame");
    line("memory_cards_level3_two_turning", "BM_MemoryCardsTwoTurningFrame");
    line("hamster_holes_level3", "BM_HamsterHolesFrame");
    return 0;
}
