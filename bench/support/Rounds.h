// Interleaved rounds: a benchmark and its baseline take turns, round after round, so a
// machine that gets busier or quieter during the run weighs on both alike. The figure is
// the median of the per-round ratios, printed with their spread.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Spread {
    double median = 0, min = 0, max = 0;
};
Spread spreadOf(std::vector<double> values);

// Runs each loop once per round, in turn, `rounds` times; seconds of every run, per loop.
// `prepare` (untimed) runs before each loop's turn.
struct Contender {
    std::function<void()> prepare;
    std::function<void()> run;
};
std::vector<std::vector<double>> interleave(int rounds, const std::vector<Contender>& contenders);

// part[i] / whole[i] per round.
std::vector<double> ratios(const std::vector<double>& part, const std::vector<double>& whole);

// "name: 1.034 x (min 0.981, max 1.102, 15 rounds)"
void printSpread(const std::string& name, const std::vector<double>& values, const char* unit, double scale = 1,
                 int decimals = 3);

}  // namespace bench
