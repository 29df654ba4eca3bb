// The writing records list with thousands of records: how long the screen takes to open
// (the query and one list item per record) and to leave (every item's node and listener
// cleaned up and freed). Leaving was quadratic while each node's clean-up scanned every
// registered listener; the sizes 8,000, 32,000 and 100,000 show the growth, and
// "leave per record" at the two ends should stay close for a linear cost. Rounds of the
// three sizes interleave; each figure is the median of its rounds with the spread
// (max - min) beside it.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "engine/storage/FileUtils.h"
#include "writing/GameSence10Record.h"
#include "writing/SqliteManager.h"

using namespace eng;
using WallClock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 3;
const std::vector<int> kDefaultSizes = {8000, 32000, 100000};

// A fresh database of `count` records, written straight through SQLite in one transaction.
void fillRecords(int count) {
    std::remove(SqliteManager::databasePath().c_str());
    sqlite3* db = nullptr;
    sqlite3_open(SqliteManager::databasePath().c_str(), &db);
    sqlite3_exec(db,
                 "create table t_record(id integer primary key autoincrement,record_name text);"
                 "create table t_font(id integer primary key autoincrement,record_id integer,font_index integer,"
                 "file_path text);begin",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into t_record values(NULL,?)", -1, &insert, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string name = "Writing record-> 2026-1-1 8:" + std::to_string(i % 60);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double seconds(WallClock::time_point since) { return std::chrono::duration<double>(WallClock::now() - since).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
double spread(const std::vector<double>& v) {
    auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    return *hi - *lo;
}

}  // namespace

// Sizes may be given on the command line (e.g. "8000 32000" to compare with a slower build).
int main(int argc, char** argv) {
    std::vector<int> kSizes;
    for (int i = 1; i < argc; ++i)
        if (int n = std::atoi(argv[i]); n > 0) kSizes.push_back(n);
    if (kSizes.empty()) kSizes = kDefaultSizes;
    DriverOptions options;
    std::unique_ptr<Driver> driver = bench::startAppToMenu(options, true, 60);
    if (!driver) {
        std::fprintf(stderr, "records list: the app did not reach its menu\n");
        return 1;
    }
    std::map<int, std::vector<double>> open, leave;
    std::map<int, size_t> items;
    for (int round = 0; round < kRounds; ++round)
        for (int size : kSizes) {
            fillRecords(size);
            WallClock::time_point t = WallClock::now();
            auto* list = bench::show<GameSence10Record>(*driver, GameSence10Record::createScene());
            open[size].push_back(seconds(t));
            items[size] = list ? list->getListView()->getItems().size() : 0;
            t = WallClock::now();
            Scene* empty = Scene::create();
            bench::show(*driver, empty);
            leave[size].push_back(seconds(t));
        }
    for (int size : kSizes) {
        const std::string n = std::to_string(size);
        if (items[size] != size_t(size)) std::fprintf(stderr, "records list: %zu items for %d records\n", items[size], size);
        bench::printFigure("records_list_open_" + n, median(open[size]) * 1000, "ms", 1);
        bench::printFigure("records_list_open_" + n + "_spread", spread(open[size]) * 1000, "ms", 1);
        bench::printFigure("records_list_leave_" + n, median(leave[size]) * 1000, "ms", 1);
        bench::printFigure("records_list_leave_" + n + "_spread", spread(leave[size]) * 1000, "ms", 1);
        bench::printFigure("records_list_leave_per_record_" + n, median(leave[size]) * 1e6 / size, "us", 2);
    }
    return 0;
}
