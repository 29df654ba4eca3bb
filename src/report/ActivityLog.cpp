/*
 * Keeps time-stamped play events in a SQLite file in the current child's folder and answers
 * questions about them. New events gather in pending_ until flush() writes them in one
 * transaction; eventsSince() and gameFacts() combine stored rows with those still pending. begin()
 * starts a run and end() closes it, while open() is called wherever the database is needed and
 * follows a change of child. openEntry_ holds the game now being played, 0 for none, and stopped_
 * silences recording until the next begin(). The free functions at the end turn events into play
 * time per calendar day.
 */
#include "common/Children.h"
#include "report/ActivityLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "catalogue/Catalogue.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A damaged log is kept beside the new one, never deleted: "activity.db3.damaged",
// then ".damaged-2", ... so an earlier one is not overwritten either.
std::string asideName(const std::string& path) {
    std::string name = path + ".damaged";
    for (int i = 2; eng::FileUtils::getInstance()->isFileExist(name); ++i) name = path + ".damaged-" + std::to_string(i);
    return name;
}

// Opens the file and reads its schema, so a file that is not a database fails here.
sqlite3* openChecked(const std::string& path, int* rc) {
    sqlite3* handle = nullptr;
    *rc = sqlite3_open(path.c_str(), &handle);
    // sqlite3_open does not read the file's content, so a damaged file would pass it; the first
    // query is what makes SQLite check the header.
    if (*rc == SQLITE_OK) *rc = sqlite3_exec(handle, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (*rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        if (handle) sqlite3_close_v2(handle);
        return nullptr;
    }
    return handle;
}

int userVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(db, "pragma user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    // Finalizing a null statement does nothing, so this also holds when the prepare failed.
    sqlite3_finalize(st);
    return v;
}

}  // namespace

ActivityLog& ActivityLog::get() {
    static ActivityLog log;
    return log;
}

std::string ActivityLog::databasePath() { return Children::currentFolder() + "activity.db3"; }

int64_t ActivityLog::now() {
    eng::Clock* clock = eng::Director::getInstance()->getClock();
    double t = clock ? clock->epochSeconds() : double(std::time(nullptr));
    return int64_t(std::floor(t));
}

// Returns at once when the right file is already open, so callers can ask before each use. db_ and
// openPath_ are set at the very end, once the schema is in place; a failure on the way closes the
// handle and leaves db_ null.
bool ActivityLog::open() {
    const std::string path = databasePath();
    // Another child now plays: that child's own log is the one to open.
    if (db_ && path != openPath_) close();
    if (db_) return true;
    int rc = SQLITE_OK;
    sqlite3* handle = openChecked(path, &rc);
    // Just these two codes say that the content is bad. After another failure, such as a missing
    // permission, the file may be intact, so it stays under its name.
    if (!handle && (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) && eng::FileUtils::getInstance()->isFileExist(path)) {
        const std::string aside = asideName(path);
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            std::fprintf(stderr, "activity log: %s was damaged; kept as %s, a new log begins\n", path.c_str(),
                         aside.c_str());
            handle = openChecked(path, &rc);
        }
    }
    if (!handle) {
        // The result code is part of the cause, so a different error later in the run still gets
        // its own line.
        warnOnce("open " + std::to_string(rc), "activity log: cannot open " + path + " (" + sqlite3_errstr(rc) +
                                                   "); nothing is kept this run");
        return false;
    }
    const int version = userVersion(handle);
    if (version > kSchemaVersion) {
        // A newer app wrote this file; leave it exactly as it is.
        warnOnce("newer schema", "activity log: " + path + " has schema " + std::to_string(version) +
                                     ", newer than " + std::to_string(kSchemaVersion) + "; left untouched");
        sqlite3_close_v2(handle);
        return false;
    }
    if (version < kSchemaVersion) {
        // The table, the indexes and the version number are committed together. A kill before the
        // commit leaves the old version number in the file, and the next open() runs the whole
        // step again.
        bool ok = exec(handle, "begin") &&
                  exec(handle,
                       "create table if not exists activity(id integer primary key, at integer not null, "
                       "kind integer not null, entry integer not null default 0, value integer not null default 0)") &&
                  exec(handle, "create index if not exists activity_kind_entry on activity(kind, entry, at)") &&
                  exec(handle, "create index if not exists activity_at on activity(at)") &&
                  exec(handle, "pragma user_version = 1") && exec(handle, "commit");
        if (!ok) {
            exec(handle, "rollback");
            warnOnce("schema", "activity log: cannot create the schema in " + path);
            sqlite3_close_v2(handle);
            return false;
        }
    }
    // A write-ahead log without a sync at every commit: the batch at a scene change then
    // costs a fraction of a millisecond instead of a disk flush, and a power cut can lose
    // at most the last few batches, never the file.
    exec(handle, "pragma journal_mode = wal");
    exec(handle, "pragma synchronous = normal");
    db_ = handle;
    openPath_ = path;
    return true;
}

// openPath_ keeps its old value here; open() looks at it only while db_ is set.
void ActivityLog::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Opening is tried again at every flush, since a folder may become usable, but each
// cause of failure is told once a run: a screen change must not add a line each time.
void ActivityLog::warnOnce(const std::string& cause, const std::string& line) {
    if (warned_.insert(cause).second) std::fprintf(stderr, "%s\n", line.c_str());
}

// Lifts the stop that clearAll(true) set, so recording resumes with a new run. The AppStart event
// is merely queued here and reaches the file with the next flush(); playSecondsPerDay() relies on
// it to notice a run that ended without a GameLeave.
void ActivityLog::begin() {
    close();
    warned_.clear();
    pending_.clear();
    openEntry_ = 0;
    stopped_ = false;
    if (open()) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "delete from activity where at < ?", -1, &st, nullptr) == SQLITE_OK) {
            // The comparison is strict: a row exactly kKeepSeconds old stays for now.
            sqlite3_bind_int64(st, 1, now() - kKeepSeconds);
            sqlite3_step(st);
        }
        sqlite3_finalize(st);
    }
    add(Kind::AppStart, 0, 0);
}

void ActivityLog::end() {
    if (!stopped_) {
        // The game is closed first so that its GameLeave comes before AppEnd, and flush() must run
        // before close(), since it would open the file again.
        gameLeft();
        add(Kind::AppEnd, 0, 0);
        flush();
    }
    close();
    pending_.clear();
    openEntry_ = 0;
}

void ActivityLog::add(Kind kind, int entry, int value) {
    if (stopped_) return;
    pending_.push_back({now(), kind, entry, value});
}

void ActivityLog::gameEntered(int entry) {
    // Entering a game while another is open records the leave of the first, so enters and leaves
    // stay paired.
    gameLeft();
    openEntry_ = entry;
    add(Kind::GameEnter, entry, 0);
}

void ActivityLog::gameLeft() {
    if (openEntry_ == 0) return;
    add(Kind::GameLeave, openEntry_, 0);
    openEntry_ = 0;
}

void ActivityLog::levelWon(const std::string& game, int level) {
    // An entry of 0 means the catalogue gave no entry for this name, and the win is not recorded.
    if (const int entry = Catalogue::entryOf(game)) add(Kind::LevelWon, entry, level);
}

void ActivityLog::tracingSaved(int recordId) { add(Kind::TracingSaved, Catalogue::entryOf("game10"), recordId); }

bool ActivityLog::insertForTest(const std::vector<Event>& events) {
    std::vector<Event> keep;
    // The events already waiting are put aside so that flush() sees just the given ones, and are
    // appended again afterwards.
    keep.swap(pending_);
    pending_ = events;
    bool ok = flush();
    pending_.insert(pending_.end(), keep.begin(), keep.end());
    return ok;
}

bool ActivityLog::flush() {
    if (pending_.empty() || stopped_) return true;
    if (!open()) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = exec(db_, "begin") &&
              sqlite3_prepare_v2(db_, "insert into activity(at, kind, entry, value) values(?, ?, ?, ?)", -1, &st,
                                 nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < pending_.size(); ++i) {
        const Event& e = pending_[i];
        sqlite3_bind_int64(st, 1, e.at);
        sqlite3_bind_int(st, 2, int(e.kind));
        sqlite3_bind_int(st, 3, e.entry);
        sqlite3_bind_int(st, 4, e.value);
        // A finished insert returns SQLITE_DONE. The statement must be reset before the next round
        // can bind new values to it.
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // pending_ is emptied only after the commit succeeded. Otherwise the rollback removes the rows
    // of this batch and the events stay queued, so the next flush() can write them without storing
    // any twice.
    if (ok && exec(db_, "commit")) {
        pending_.clear();
        return true;
    }
    exec(db_, "rollback");
    return false;
}

// The current child's file stays and loses its rows, whereas removeFiles() deletes the file
// itself. Pending events go first, or a later flush() would write them into the emptied table.
void ActivityLog::clearAll(bool stopLogging) {
    pending_.clear();
    openEntry_ = 0;
    if (open() && !exec(db_, "delete from activity")) std::fprintf(stderr, "activity log: cannot clear: %s\n", sqlite3_errmsg(db_));
    // Copies set aside as damaged hold the same record: they go with it.
    removeSetAsideIn(Children::currentFolder());
    // The other children's logs hold nothing this one's does not: they simply go.
    for (const Child& child : Children::all())
        if (child.folder != Children::current()) removeFilesIn(Children::folderPath(child.folder));
    // From here add() and flush() do nothing until begin() clears the flag.
    if (stopLogging) stopped_ = true;
}

int ActivityLog::removeFiles() {
    namespace fs = std::filesystem;
    // The connection must be closed before its files are deleted. A later flush() with pending
    // events, or a read, opens a new file through open().
    close();
    pending_.clear();
    openEntry_ = 0;
    return removeFilesIn(Children::currentFolder());
}

int ActivityLog::removeSetAsideIn(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string prefix = "activity.db3.damaged";
    int left = 0;
    std::error_code ec;
    // rfind with position 0 tests for a leading match, which covers the numbered copies too.
    // fs::remove also returns false for a file that is already gone, but then without an error, so
    // just real failures are counted.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0 && !fs::remove(entry.path(), ec) && ec) ++left;
    if (left) std::fprintf(stderr, "activity log: %d of its set-aside copies could not be deleted\n", left);
    return left;
}

int ActivityLog::removeFilesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path db = fs::path(folder) / "activity.db3";
    const std::string name = db.filename().string();
    int left = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(db.parent_path(), ec)) {
        const std::string file = entry.path().filename().string();
        // The companions matter as much as the database: the write-ahead log can hold rows that
        // have not yet been copied into the main file.
        const bool ours = file == name || file == name + "-wal" || file == name + "-shm" ||
                          file == name + "-journal" || file.rfind(name + ".damaged", 0) == 0;
        if (ours && !fs::remove(entry.path(), ec) && ec) ++left;
    }
    if (left) std::fprintf(stderr, "activity log: %d of its files could not be deleted\n", left);
    return left;
}

// Stored rows come sorted by time, with the id deciding between equal seconds, and pending events
// follow in the order they were added. An event exactly at `since` is included.
std::vector<ActivityLog::Event> ActivityLog::eventsSince(int64_t since) {
    std::vector<Event> out;
    if (open()) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "select at, kind, entry, value from activity where at >= ? order by at, id", -1,
                               &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, since);
            while (sqlite3_step(st) == SQLITE_ROW)
                out.push_back({sqlite3_column_int64(st, 0), Kind(sqlite3_column_int(st, 1)), sqlite3_column_int(st, 2),
                               sqlite3_column_int(st, 3)});
        }
        sqlite3_finalize(st);
    }
    for (const Event& e : pending_)
        if (e.at >= since) out.push_back(e);
    return out;
}

// The SQL names kinds by number: 5 is handled as LevelWon and 3 as GameEnter, matching the loop
// over pending_ below. flush() stores kinds as these integers, so renumbering the enum would
// change the meaning of existing rows and of this query.
std::map<int, ActivityLog::GameFacts> ActivityLog::gameFacts(int64_t winsSince) {
    std::map<int, GameFacts> facts;
    if (open()) {
        // One pass over the index per question: the page must open fast on a year of rows.
        const char* sql =
            "select entry, max(case when kind = 5 then value else 0 end), max(case when kind = 3 then at else 0 end), "
            "sum(case when kind = 5 and at >= ? then 1 else 0 end) from activity where kind in (3, 5) group by entry";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(st, 1, winsSince);
            while (sqlite3_step(st) == SQLITE_ROW) {
                GameFacts& f = facts[sqlite3_column_int(st, 0)];
                f.highestLevel = sqlite3_column_int(st, 1);
                f.lastPlayed = sqlite3_column_int64(st, 2);
                f.levelsWonSince = sqlite3_column_int(st, 3);
            }
        }
        sqlite3_finalize(st);
    }
    // Applies the query's three rules to events not yet written, so a fresh win shows at once:
    // with a stored highest level of 4 and a pending win of level 6, the result is 6.
    for (const Event& e : pending_) {
        if (e.kind == Kind::LevelWon) {
            GameFacts& f = facts[e.entry];
            f.highestLevel = std::max(f.highestLevel, e.value);
            if (e.at >= winsSince) ++f.levelsWonSince;
        } else if (e.kind == Kind::GameEnter) {
            GameFacts& f = facts[e.entry];
            f.lastPlayed = std::max(f.lastPlayed, e.at);
        }
    }
    return facts;
}

int64_t localDayStart(int64_t t, int daysBack) {
    std::time_t secs = std::time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // The day may drop to zero or below, which mktime carries into the month before: 2 March less
    // 5 days is day -3, or 25 February in a year without a leap day. A daysBack of -1 gives the
    // start of tomorrow.
    local.tm_mday -= daysBack;
    local.tm_isdst = -1;  // mktime finds daylight saving for that date itself
    return int64_t(std::mktime(&local));
}

// Returns one sum per local calendar day, oldest first, with today last. For 7 days, starts[0] is
// midnight six days ago, starts[6] is today's and starts[7] tomorrow's. Real midnights are used
// instead of steps of 86400 seconds, because a day with a clock change is shorter or longer. The
// events must be in time order.
std::vector<int64_t> playSecondsPerDay(const std::vector<ActivityLog::Event>& events, int64_t now, int days) {
    std::vector<int64_t> starts(size_t(days) + 1);
    for (int i = 0; i < days; ++i) starts[size_t(i)] = localDayStart(now, days - 1 - i);
    starts[size_t(days)] = localDayStart(now, -1);
    std::vector<int64_t> out(size_t(days), 0);
    auto addInterval = [&](int64_t a, int64_t b) {
        for (int i = 0; i < days && a < b; ++i) {
            // Cuts the interval to the part inside day i. Play from 23:50 to 00:20 adds 600
            // seconds to the first day and 1200 to the next; time before starts[0] is dropped.
            const int64_t lo = std::max(a, starts[size_t(i)]), hi = std::min(b, starts[size_t(i) + 1]);
            if (hi > lo) out[size_t(i)] += hi - lo;
        }
    };
    int64_t openAt = -1, lastAt = 0;
    for (const auto& e : events) {
        using K = ActivityLog::Kind;
        // The real end of such a game is unknown, so the last event seen stands in for it. With
        // GameEnter at 1000, LevelWon at 1300 and AppStart at 9000, 300 seconds are counted, not
        // 8000.
        if (e.kind == K::AppStart && openAt >= 0) {
            addInterval(openAt, lastAt);  // the previous run was killed inside a game
            openAt = -1;
        }
        if (e.kind == K::GameEnter) {
            // A second enter without a leave between them ends the first game at that moment.
            if (openAt >= 0) addInterval(openAt, e.at);
            openAt = e.at;
        } else if ((e.kind == K::GameLeave || e.kind == K::AppEnd) && openAt >= 0) {
            addInterval(openAt, e.at);
            openAt = -1;
        }
        // Set after the checks above, so that at an AppStart lastAt still holds the time of the
        // event before it.
        lastAt = e.at;
    }
    // If the clock was set back to before openAt, the maximum makes the interval empty instead of
    // negative.
    if (openAt >= 0) addInterval(openAt, std::max(now, openAt));  // a game open right now
    return out;
}
