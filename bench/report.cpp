// The parent's page on a year of activity (200 events a day, 73,000 rows): how long the
// page takes to build, and what logging costs a frame. Logging only appends to a batch
// in memory, so the frame figures are compared side by side: rounds of frames that log
// one event each and rounds that log nothing interleave, and the ratio of each pair is
// reported as the median with its spread.
#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "common/DateUtils.h"
#include "report/ActivityLog.h"
#include "report/ParentReportSence.h"

using namespace eng;
using Wall = std::chrono::steady_clock;

namespace {

constexpr int kDays = 365;
constexpr int kEventsPerDay = 200;

double msSince(Wall::time_point t) { return std::chrono::duration<double, std::milli>(Wall::now() - t).count(); }

// A year of play ending now: each day 50 visits of enter, a win, a second win, leave.
void fillYear() {
    using K = ActivityLog::Kind;
    const int64_t now = int64_t(DateUtils::getMillSecond());
    std::vector<ActivityLog::Event> events;
    events.reserve(size_t(kDays) * kEventsPerDay);
    for (int d = kDays - 1; d >= 0; --d) {
        const int64_t day = now - int64_t(d) * 86400 - 12 * 3600;
        for (int v = 0; v < kEventsPerDay / 4; ++v) {
            const int entry = 1 + (v + d) % 16;
            const int64_t at = day + v * 60;
            events.push_back({at, K::GameEnter, entry, 0});
            events.push_back({at + 20, K::LevelWon, entry, 1 + v % 9});
            events.push_back({at + 40, K::LevelWon, entry, 1 + (v + 1) % 9});
            events.push_back({at + 50, K::GameLeave, entry, 0});
        }
    }
    ActivityLog::get().insertForTest(events);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
    DriverOptions options;
    options.drawEveryFrame = true;
    std::unique_ptr<Driver> driver = bench::startAppToMenu(options, true, 60);
    fillYear();

    // Page build: the scene made and its layer initialised, which runs every query.
    std::vector<double> builds;
    for (int i = 0; i < 15; ++i) {
        const auto t = Wall::now();
        Scene* page = ParentReportSence::createScene();
        builds.push_back(msSince(t));
        bench::show(*driver, page);
        driver->frame();
    }
    std::sort(builds.begin(), builds.end());
    bench::printFigure("report_page_build_year_ms", median(builds), "ms");
    bench::printFigure("report_page_build_year_min_ms", builds.front(), "ms");
    bench::printFigure("report_page_build_year_max_ms", builds.back(), "ms");

    // Frames on the page itself (a full screen of labels and lists), with and without an
    // event logged in each frame.
    constexpr int kFrames = 100, kRounds = 11;
    std::vector<double> ratios, withLog, without;
    for (int r = 0; r < kRounds; ++r) {
        auto t = Wall::now();
        for (int f = 0; f < kFrames; ++f) driver->frame();
        const double plain = msSince(t) / kFrames;
        t = Wall::now();
        for (int f = 0; f < kFrames; ++f) {
            ActivityLog::get().levelWon("game1", 1 + f % 9);
            driver->frame();
        }
        const double logged = msSince(t) / kFrames;
        ActivityLog::get().flush();  // what the next scene change does, outside the frames
        without.push_back(plain);
        withLog.push_back(logged);
        ratios.push_back(logged / plain);
    }
    std::sort(ratios.begin(), ratios.end());
    bench::printFigure("report_frame_ms", median(without), "ms");
    bench::printFigure("report_frame_logging_ms", median(withLog), "ms");
    bench::printFigure("report_logging_frame_ratio", median(ratios), "x");
    bench::printFigure("report_logging_frame_ratio_min", ratios.front(), "x");
    bench::printFigure("report_logging_frame_ratio_max", ratios.back(), "x");

    // Writing one scene change's batch of 200 events in its transaction.
    std::vector<double> flushes;
    for (int r = 0; r < 11; ++r) {
        for (int i = 0; i < 200; ++i) ActivityLog::get().levelWon("game2", 1 + i % 9);
        const auto t = Wall::now();
        ActivityLog::get().flush();
        flushes.push_back(msSince(t));
    }
    bench::printFigure("report_flush_200_events_ms", median(flushes), "ms");
    return 0;
}
