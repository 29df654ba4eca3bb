// What every benchmark program shares: running the chosen benchmarks while keeping their
// times, printing the "name: value unit" figure lines that the run scripts read, and
// the real app started headless to its menu.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/testing/Driver.h"

namespace bench {

// Keeps each benchmark's real time per iteration, in the benchmark's own unit, and the
// last value of each user counter. The table is printed without colour codes, so the
// figure lines after it start at the start of a line.
class Collect : public benchmark::ConsoleReporter {
public:
    Collect();
    void ReportRuns(const std::vector<Run>& runs) override;

    // The time of a benchmark by its full name; 0 when it did not run.
    double time(const std::string& name) const;

    std::map<std::string, double> ms;
    std::map<std::string, double> counters;
};

// Runs the benchmarks the command line selects, reporting to `reporter`.
void run(int argc, char** argv, Collect& reporter);

// One figure line: "name: value unit", with `decimals` places.
void printFigure(const std::string& name, double value, const char* unit, int decimals = 3);
// "name: value x" for part / whole, left out when there is no whole to compare with.
void printRatio(const std::string& name, double part, double whole);

// The real app, headless, run until its menu is on screen. With `consentGiven` the app
// starts as after an earlier visit (no first-start dialog) and the menu's entry
// transition is waited out as well.
std::unique_ptr<eng::Driver> startAppToMenu(const eng::DriverOptions& options, bool consentGiven,
                                            double maxSeconds);

// Of the shipped maps "<prefix>1.tmx" to "<prefix><levels>.tmx", the level whose layers
// hold the most tiles (the heaviest world to build and step).
int levelWithMostTiles(const std::string& prefix, int levels);

// One app for all benchmarks of a program, started by the first call (consent given).
eng::Driver& sharedApp(const eng::DriverOptions& options);

// Shows `scene` at once, without a transition; its layer as T (null when not a T).
template <class T = eng::Node>
T* show(eng::Driver& driver, eng::Scene* scene) {
    eng::Director::getInstance()->replaceScene(scene);
    driver.runUntil([&] { return driver.runningScene() == scene; }, 5.0);
    return dynamic_cast<T*>(driver.runningLayer());
}

}  // namespace bench
