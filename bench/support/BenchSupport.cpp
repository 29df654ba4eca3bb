/*
 * Starts the app under the engine's driver for benchmark programs, and gathers and prints their
 * figures. Collect passes each report on to the console table and keeps its times and counters by
 * name, so a program calls run first and reads them afterwards. startAppToMenu drives the app
 * towards its menu, and sharedApp keeps one such driver for the whole process.
 */
#include "bench/support/BenchSupport.h"

#include <cstdio>

#include "app/AppDelegate.h"
#include "engine/storage/UserDefault.h"
#include "engine/tilemap/TMXMap.h"

namespace bench {

Collect::Collect() : ConsoleReporter(OO_Tabular) {}

void Collect::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
            // Aggregates such as means are filtered out above. A name seen again overwrites, so
            // the last repetition's time stays.
            ms[r.benchmark_name()] = r.GetAdjustedRealTime();
            for (const auto& [name, counter] : r.counters) counters[name] = counter.value;
        }
}

double Collect::time(const std::string& name) const {
    auto it = ms.find(name);
    return it == ms.end() ? 0 : it->second;
}

void run(int argc, char** argv, Collect& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

void printFigure(const std::string& name, double value, const char* unit, int decimals) {
    std::printf("%s: %.*f %s\n", name.c_str(), decimals, value, unit);
}

void printRatio(const std::string& name, double part, double whole) {
    if (whole > 0) printFigure(name, part / whole, "x");
}

std::unique_ptr<eng::Driver> startAppToMenu(const eng::DriverOptions& options, bool consentGiven,
                                            double maxSeconds) {
    auto driver = std::make_unique<eng::Driver>(
        options, [] { return std::unique_ptr<eng::Application>(std::make_unique<AppDelegate>()); });
    driver->start();
    eng::Driver& d = *driver;
    if (consentGiven) {
        eng::UserDefault::getInstance()->setIntegerForKey("appUseTime_new", 1);
        d.runUntil([&] { return d.screenName() == "MenuSence" && !eng::Director::getInstance()->isInTransition(); },
                   maxSeconds);
    } else {
        d.runUntil([&] { return d.screenName() == "MenuSence"; }, maxSeconds);
    }
    // The result of the wait is not passed on, so a caller that depends on the menu has to check
    // the screen name itself.
    return driver;
}

eng::Driver& sharedApp(const eng::DriverOptions& options) {
    // Only the first call's options take effect; later calls get the same driver.
    static std::unique_ptr<eng::Driver> driver = startAppToMenu(options, true, 30.0);
    return *driver;
}

int levelWithMostTiles(const std::string& prefix, int levels) {
    int best = 1;
    size_t most = 0;
    for (int level = 1; level <= levels; ++level) {
        eng::TMXTiledMap map = eng::TMXTiledMap::load(prefix + std::to_string(level) + ".tmx");
        size_t tiles = 0;
        for (const eng::TMXLayer& layer : map.getLayers())
            for (uint32_t gid : layer.gids_) tiles += gid != 0;
        // Gid 0 marks an empty cell. The comparison is strict, so the lowest level wins a tie: 5,
        // 9, 9 gives level 2.
        if (tiles > most) most = tiles, best = level;
    }
    return best;
}

}  // namespace bench
