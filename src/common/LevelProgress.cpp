/*
 * Reads and writes per-game progress as integers, building each key from a game name or number and
 * asking Children::store() for the store again on each call. A win enters through raiseFinished,
 * which logs it and then moves the counter only upward.
 */
#include "common/LevelProgress.h"

#include <algorithm>

#include "common/Children.h"
#include "engine/Engine.h"
#include "report/ActivityLog.h"

namespace LevelProgress {

namespace {
std::string levelKey(int gameNo) { return gameName(gameNo) + "_need_visit_gateid"; }
std::string finishedKey(const std::string& game) { return "finishGateId_" + game; }
}  // namespace

int level(int gameNo) { return stored(levelKey(gameNo), 1); }

void storeLevel(int gameNo, int level) { store(levelKey(gameNo), level); }

int savedItem() { return stored("savedItemNo", 1); }

void saveItem(int entry) { store("savedItemNo", entry); }

// Raising a negative `levels` to 0 keeps the clamp's upper bound from falling below its lower one,
// which std::clamp requires.
int finished(const std::string& game, int levels) {
    return std::clamp(stored(finishedKey(game), 0), 0, std::max(levels, 0));
}

std::string gameName(int gameNo) { return "game" + std::to_string(gameNo); }

void recordWin(const std::string& game, int levels, int wonLevel) {
    if (wonLevel >= 1 && wonLevel <= levels) ActivityLog::get().levelWon(game, wonLevel);
}

// Logging comes before the early return, so a replay is logged although the counter stays. With 5
// finished of 10, winning 3 returns 5, and winning 7 stores 7.
int raiseFinished(const std::string& game, int levels, int wonLevel) {
    recordWin(game, levels, wonLevel);
    const int before = finished(game, levels);
    if (wonLevel <= before || wonLevel > levels) return before;
    store(finishedKey(game), wonLevel);
    return wonLevel;
}

// Pages count from 1: with 6 finished and 3 per page, 6 / 3 + 1 opens page 3, where level 7
// stands.
int pageOfNextLevel(int finishedCount, int perPage, int levels) {
    if (perPage <= 0 || finishedCount >= levels) return 1;
    return std::max(finishedCount, 0) / perPage + 1;
}

int stored(const std::string& key, int fallback) { return Children::store()->getIntegerForKey(key, fallback); }

void store(const std::string& key, int value) { Children::store()->setIntegerForKey(key, value); }

}  // namespace LevelProgress
