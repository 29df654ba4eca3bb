// What the child did, kept for the parent's page in "activity.db3" in the writable
// folder and never sent anywhere: app starts and ends, games entered and left, levels
// won, tracing exercises saved. Logging only appends to a batch in memory; the batch is
// written in one transaction when the screen changes and on the way out, so a frame
// never waits for the disk. Times are UTC seconds; the page shows them in local time.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

class ActivityLog {
public:
    enum class Kind : int { AppStart = 1, AppEnd = 2, GameEnter = 3, GameLeave = 4, LevelWon = 5, TracingSaved = 6 };
    struct Event {
        int64_t at = 0;  // UTC seconds
        Kind kind = Kind::AppStart;
        int entry = 0;   // 1-based line of the game list's catalogue, 0 when none
        int value = 0;   // level won, or the tracing record's id
    };

    static constexpr int kSchemaVersion = 1;
    static constexpr int64_t kKeepSeconds = 365LL * 24 * 3600;  // older rows are pruned

    static ActivityLog& get();
    static std::string databasePath();

    // A launch: (re)opens the log of the current writable folder, prunes rows older
    // than a year and logs the start. A file that is not a database is moved aside.
    void begin();
    // The way out: closes an open game visit, logs the end, writes the batch, closes.
    void end();

    void gameEntered(int entry);  // closes a visit still open first
    void gameLeft();              // no-op when no game is open
    // A won level, credited to the catalogue's entry of `game` (the name the game reports
    // its wins under, "game5", "game302"); a game no entry holds is not logged.
    void levelWon(const std::string& game, int level);
    void tracingSaved(int recordId);
    int openEntry() const { return openEntry_; }

    bool flush();  // writes the batch in one transaction; false (batch kept) on failure
    // Withdrawal and account deletion: every row and the unwritten batch are dropped, with
    // every copy of this log set aside as damaged, and every other child's log with them.
    // After a withdrawal (stopLogging) nothing more is written in this run.
    void clearAll(bool stopLogging);
    // Withdrawal: closes the log and deletes its file, its journal files and every copy of
    // it set aside as damaged ("activity.db3.damaged*"). Returns the files that stay
    // (could not be deleted).
    int removeFiles();
    // The same for the log of the child whose files are in `folder` (not the one open).
    static int removeFilesIn(const std::string& folder);
    // Only the copies set aside as damaged in `folder`; returns those that stay.
    static int removeSetAsideIn(const std::string& folder);

    // Everything at or after `since` (UTC seconds), oldest first, the batch included.
    std::vector<Event> eventsSince(int64_t since);
    struct GameFacts {
        int highestLevel = 0;     // 0: no level won
        int64_t lastPlayed = 0;   // 0: never entered
        int levelsWonSince = 0;   // wins at or after the asked time
    };
    std::map<int, GameFacts> gameFacts(int64_t winsSince);
    size_t pendingCount() const { return pending_.size(); }
    bool isOpen() const { return db_ != nullptr; }

    // Test and benchmark support: writes events straight into the database.
    bool insertForTest(const std::vector<Event>& events);

private:
    ActivityLog() = default;
    bool open();
    void close();
    void add(Kind kind, int entry, int value);
    void warnOnce(const std::string& cause, const std::string& line);
    static int64_t now();

    sqlite3* db_ = nullptr;
    std::string openPath_;  // the file db_ is open on
    std::vector<Event> pending_;
    int openEntry_ = 0;
    bool stopped_ = false;
    std::set<std::string> warned_;  // causes of failure already told this run
};

// Seconds of play (games open) on each of the `days` local calendar days ending with the
// day of `now`, oldest first. A visit runs from its entry to its leave; one left open by
// a killed app ends at the last event logged before the next start.
std::vector<int64_t> playSecondsPerDay(const std::vector<ActivityLog::Event>& events, int64_t now, int days);
// Local midnight of the day `daysBack` days before the day of `t` (0: that day).
int64_t localDayStart(int64_t t, int daysBack = 0);
