// The physics games per frame: one physics step with its sprite sync and game rules for
// the bubble chase (a finger steering the hero) and the coin maze (an arrow held), each
// against the 25 ms frame budget; and how long the maze scene takes to build with the
// largest shipped map.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game3/GameSence3.h"
#include "games/game7/GameSence7.h"

using namespace eng;

namespace {

constexpr double kFrameBudgetMs = 25.0;

Driver& app() {
    static std::unique_ptr<Driver> driver = [] {
        auto d = std::make_unique<Driver>(DriverOptions{}, [] {
            return std::unique_ptr<Application>(std::make_unique<AppDelegate>());
        });
        d->start();
        UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 1);
        d->runUntil([&] { return d->screenName() == "MenuSence" && !Director::getInstance()->isInTransition(); },
                    30.0);
        return d;
    }();
    return *driver;
}

template <class T>
T* show(Scene* scene) {
    Driver& d = app();
    Director::getInstance()->replaceScene(scene);
    d.runUntil([&] { return d.runningScene() == scene; }, 5.0);
    return dynamic_cast<T*>(d.runningLayer());
}

// The shipped maze with the most tiles in its three layers.
int largestMazeLevel() {
    int best = 1;
    size_t most = 0;
    for (int level = 1; level <= 3; ++level) {
        TMXTiledMap map = TMXTiledMap::load("game7_gate" + std::to_string(level) + ".tmx");
        size_t tiles = 0;
        for (const TMXLayer& layer : map.getLayers())
            for (uint32_t gid : layer.gids_) tiles += gid != 0;
        if (tiles > most) most = tiles, best = level;
    }
    return best;
}

void BM_BubbleChaseStep(benchmark::State& state) {
    Driver& d = app();
    GameSence3* game = show<GameSence3>(GameSence3::createScene(1));
    if (!game) return state.SkipWithError("no bubble chase");
    d.touchDown(d.percentToPoint(15, 20));  // the hero heads for the lower left
    for (auto _ : state) game->update4Physics(0.025f);
    d.touchUp(d.percentToPoint(15, 20));
}

void BM_CoinMazeStep(benchmark::State& state) {
    Driver& d = app();
    GameSence7* game = show<GameSence7>(GameSence7::createScene(largestMazeLevel(), false));
    if (!game || !game->getArrow(2)) return state.SkipWithError("no maze");
    const Vec2 arrow = d.worldCenterOf(game->getArrow(2));
    d.touchDown(arrow);  // walking right, then pushing against a wall
    for (auto _ : state) game->update4Physics(0.025f);
    d.touchUp(arrow);
}

void BM_CoinMazeBuild(benchmark::State& state) {
    app();
    const int level = largestMazeLevel();
    for (auto _ : state) {
        Scene* scene = GameSence7::createScene(level, false);
        benchmark::DoNotOptimize(scene);
        state.PauseTiming();
        AutoreleasePool::getInstance()->clear();  // the unshown scene and its world go
        state.ResumeTiming();
    }
    state.SetLabel("level " + std::to_string(level));
}

BENCHMARK(BM_BubbleChaseStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoinMazeStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoinMazeBuild)->Unit(benchmark::kMillisecond);

class Collect : public benchmark::ConsoleReporter {
public:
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
    auto step = [&](const char* name, const char* bench) {
        auto it = reporter.ms.find(bench);
        if (it == reporter.ms.end()) return;
        std::printf("%s_physics_step_ms: %.4f ms\n", name, it->second);
        std::printf("%s_physics_step_of_frame_budget: %.5f ratio\n", name, it->second / kFrameBudgetMs);
    };
    step("bubble_chase", "BM_BubbleChaseStep");
    step("coin_maze", "BM_CoinMazeStep");
    if (auto it = reporter.ms.find("BM_CoinMazeBuild"); it != reporter.ms.end())
        std::printf("coin_maze_build_level%d_ms: %.3f ms\n", largestMazeLevel(), it->second);
    return 0;
}
