/*
 * Times contenders in alternating rounds and condenses the samples into median, least and most.
 * interleave returns one list of seconds per contender, indexed by round, so ratios can pair two
 * lists round by round and printSpread can sum up the result.
 */
#include "bench/support/Rounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace bench {

Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the two middle values: 1, 2, 4, 9 gives 3.
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    return s;
}

std::vector<std::vector<double>> interleave(int rounds, const std::vector<Contender>& contenders) {
    std::vector<std::vector<double>> seconds(contenders.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t i = 0; i < contenders.size(); ++i) {
            if (contenders[i].prepare) contenders[i].prepare();
            const auto start = std::chrono::steady_clock::now();
            contenders[i].run();
            seconds[i].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    return seconds;
}

std::vector<double> ratios(const std::vector<double>& part, const std::vector<double>& whole) {
    std::vector<double> out;
    // Stops at the shorter list and drops rounds whose whole is 0, so the result can hold fewer
    // values than there were rounds.
    for (size_t i = 0; i < part.size() && i < whole.size(); ++i)
        if (whole[i] > 0) out.push_back(part[i] / whole[i]);
    return out;
}

void printSpread(const std::string& name, const std::vector<double>& values, const char* unit, double scale,
                 int decimals) {
    const Spread s = spreadOf(values);
    std::printf("%s: %.*f %s (min %.*f, max %.*f, %zu rounds)\n", name.c_str(), decimals, s.median * scale, unit,
                decimals, s.min * scale, decimals, s.max * scale, values.size());
}

}  // namespace bench
