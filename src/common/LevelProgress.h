// Where the child left each game, in the key-value store: the level a first-series game
// built last, the entry chosen last in the game list, and the second series' counters
// of finished levels. The keys are formatted here and nowhere else.
#pragma once
#include <string>

namespace LevelProgress {

// "game<gameNo>": the name a first-series game keeps its level and reports its wins under.
std::string gameName(int gameNo);
// "game<gameNo>_need_visit_gateid": the level game `gameNo` built last (default 1).
int level(int gameNo);
void storeLevel(int gameNo, int level);

// "savedItemNo": the 1-based game-list entry chosen last (default 1).
int savedItem();
void saveItem(int entry);

// "finishGateId_<game>" (for example "finishGateId_game302"): the highest level id won
// so far, 0 when none. A stored value outside 0 .. levels (a damaged or foreign store)
// reads as the nearest end, so a bad value neither locks every level nor opens a page
// that does not exist.
int finished(const std::string& game, int levels);
// A won level raises the counter and never lowers it: replaying an earlier level keeps
// the later levels open. Returns the counter after the win.
int raiseFinished(const std::string& game, int levels, int wonLevel);
// Logs a win for the parent's page, credited to the catalogue's entry of `game` (replays
// too: they count as levels won this week); raiseFinished does it for the games that keep
// a counter.
void recordWin(const std::string& game, int levels, int wonLevel);

// The page of a paged level list that shows the next level to play: finished / perPage
// + 1, except that with every level of the last page won the list opens at page 1.
int pageOfNextLevel(int finishedCount, int perPage, int levels);

// An integer under `key` of the store (for the page and item keys of the second series).
int stored(const std::string& key, int fallback);
void store(const std::string& key, int value);

}  // namespace LevelProgress
