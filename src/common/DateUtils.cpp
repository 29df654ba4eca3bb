/*
 * Reads the time from the engine clock, or from the system when the director has none, and formats
 * epoch seconds as local text.
 */
#include "common/DateUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"

double DateUtils::getMillSecond() {
    eng::Clock* clock = eng::Director::getInstance()->getClock();
    double now = clock ? clock->epochSeconds() : static_cast<double>(std::time(nullptr));
    return std::floor(now);
}

std::string DateUtils::getTimeStringByMills(double t) {
    std::time_t seconds = static_cast<std::time_t>(t);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "";
    char buf[100];
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024 and 1.
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return buf;
}
