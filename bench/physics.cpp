// The physics games per frame: one physics step with its sprite sync and game rules for
// the bubble chase (a finger steering the hero) and the coin maze (an arrow held), each
// against the 25 ms frame budget; and how long the maze scene takes to build with the
// largest shipped map.
#include <string>

#include "bench/support/BenchSupport.h"
#include "engine/Engine.h"
#include "engine/tilemap/TMXMap.h"
#include "games/game3/GameSence3.h"
#include "games/game7/GameSence7.h"

using namespace eng;

namespace {

constexpr double kFrameBudgetMs = 25.0;

Driver& app() { return bench::sharedApp(DriverOptions{}); }

// The shipped maze with the most tiles in its three layers.
int largestMazeLevel() { return bench::levelWithMostTiles("game7_gate", 3); }

void BM_BubbleChaseStep(benchmark::State& state) {
    Driver& d = app();
    GameSence3* game = bench::show<GameSence3>(d, GameSence3::createScene(1));
    if (!game) return state.SkipWithError("no bubble chase");
    d.touchDown(d.percentToPoint(15, 20));  // the hero heads for the lower left
    for (auto _ : state) game->update4Physics(0.025f);
    d.touchUp(d.percentToPoint(15, 20));
}

void BM_CoinMazeStep(benchmark::State& state) {
    Driver& d = app();
    GameSence7* game = bench::show<GameSence7>(d, GameSence7::createScene(largestMazeLevel(), false));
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

}  // namespace

int main(int argc, char** argv) {
    bench::Collect reporter;
    bench::run(argc, argv, reporter);
    auto step = [&](const std::string& name, const char* key) {
        auto it = reporter.ms.find(key);
        if (it == reporter.ms.end()) return;
        bench::printFigure(name + "_physics_step_ms", it->second, "ms", 4);
        bench::printFigure(name + "_physics_step_of_frame_budget", it->second / kFrameBudgetMs, "ratio", 5);
    };
    step("bubble_chase", "BM_BubbleChaseStep");
    step("coin_maze", "BM_CoinMazeStep");
    if (auto it = reporter.ms.find("BM_CoinMazeBuild"); it != reporter.ms.end())
        bench::printFigure("coin_maze_build_level" + std::to_string(largestMazeLevel()) + "_ms", it->second, "ms");
    return 0;
}
