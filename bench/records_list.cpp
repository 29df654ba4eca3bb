// The writing records list with thousands of records, as a player meets it: how long the
// screen takes to open (the query, the list and its first drawn frame), how long a frame
// takes while a finger drags the list, and how long leaving takes (every node and
// listener cleaned up and freed). The sizes 8,000, 32,000 and 100,000 show the growth.
// The query is also timed on its own beside its floor, the plain SQLite loop that reads
// the same rows into a vector, so its share of the opening is plain. Rounds of the three
// sizes interleave; each figure is the median of its rounds with the least and most.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BenchSupport.h"
#include "bench/support/Rounds.h"
#include "engine/storage/FileUtils.h"
#include "games/game10/GameSence10Record.h"
#include "games/game10/SqliteManager.h"

using namespace eng;
using WallClock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 5;
constexpr int kDragFrames = 40;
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

// The floor of the query: the rows read with one prepared statement into plain values.
size_t plainQuery() {
    std::vector<std::pair<int, std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(SqliteManager::databasePath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "select id,record_name from t_record order by id desc", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.emplace_back(sqlite3_column_int(select, 0),
                              reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return rows.size();
}

size_t storeQuery() {
    SqliteManager store;
    if (!store.openOrCreateSqliteDatebase()) return 0;
    const size_t n = store.records().size();
    store.closeDataBase();
    return n;
}

double seconds(WallClock::time_point since) { return std::chrono::duration<double>(WallClock::now() - since).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

// Sizes may be given on the command line (e.g. "8000 32000" to compare with a slower build).
int main(int argc, char** argv) {
    std::vector<int> kSizes;
    for (int i = 1; i < argc; ++i)
        if (int n = std::atoi(argv[i]); n > 0) kSizes.push_back(n);
    if (kSizes.empty()) kSizes = kDefaultSizes;
    DriverOptions options;
    options.drawEveryFrame = true;  // opening counts the first picture, dragging every picture
    std::unique_ptr<Driver> driver = bench::startAppToMenu(options, true, 60);
    if (!driver) {
        std::fprintf(stderr, "records list: the app did not reach its menu\n");
        return 1;
    }
    std::map<int, std::vector<double>> open, drag, leave, total, query, plain;
    for (int round = 0; round < kRounds; ++round)
        for (int size : kSizes) {
            fillRecords(size);
            WallClock::time_point t = WallClock::now();
            const size_t plainRows = plainQuery();
            plain[size].push_back(seconds(t));
            t = WallClock::now();
            const size_t storeRows = storeQuery();
            query[size].push_back(seconds(t));
            if (plainRows != size_t(size) || storeRows != size_t(size))
                std::fprintf(stderr, "records list: %zu and %zu rows for %d records\n", plainRows, storeRows, size);

            t = WallClock::now();
            auto* screen = bench::show<GameSence10Record>(*driver, GameSence10Record::createScene());
            open[size].push_back(seconds(t));
            ui::ListView* list = screen ? screen->getListView() : nullptr;
            // The scroll extent must hold every record, whatever the list keeps as nodes.
            ui::Widget* first = list ? list->getItem(0) : nullptr;
            const float extent = list ? list->getInnerContainerSize().height : 0;
            const float wanted = first ? float(size) * first->getBoundingBox().size.height : -1;
            if (std::fabs(extent - wanted) > wanted * 1e-4f)
                std::fprintf(stderr, "records list: extent %.0f for %d records of %.0f\n", extent, size,
                             first ? first->getBoundingBox().size.height : 0);

            // A slow drag up through the list, one move a frame; each frame is timed whole.
            if (list) {
                const Vec2 start = list->convertToWorldSpace(Vec2(list->getContentSize().width / 2, 10));
                driver->touchDown(start);
                std::vector<double> frames;
                for (int i = 1; i <= kDragFrames; ++i) {
                    t = WallClock::now();
                    driver->touchMove(start + Vec2(0, 3.0f * float(i)));
                    driver->frame();
                    frames.push_back(seconds(t));
                }
                driver->touchUp(start + Vec2(0, 3.0f * kDragFrames));
                drag[size].push_back(median(frames));
            }

            t = WallClock::now();
            bench::show(*driver, Scene::create());
            leave[size].push_back(seconds(t));
            total[size].push_back(open[size].back() + leave[size].back());
        }
    for (int size : kSizes) {
        const std::string n = std::to_string(size);
        bench::printSpread("records_list_open_" + n, open[size], "ms", 1000, 1);
        bench::printSpread("records_list_leave_" + n, leave[size], "ms", 1000, 1);
        bench::printSpread("records_list_open_and_leave_" + n, total[size], "ms", 1000, 1);
        bench::printSpread("records_list_drag_frame_" + n, drag[size], "ms", 1000, 2);
        bench::printSpread("records_list_query_" + n, query[size], "ms", 1000, 1);
        bench::printSpread("records_list_query_floor_" + n, plain[size], "ms", 1000, 1);
        bench::printSpread("records_list_query_over_floor_" + n, bench::ratios(query[size], plain[size]), "x", 1, 2);
    }
    return 0;
}
