// The coin maze: its rows of the screen looks (tests/screens/Looks.h), compared with the
// pictures beside this file.
#include "games/game7/GameSence7.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game7_maze", [](ScreenLooks& t) { t.showFor(GameSence7::createScene(1, true)); }},
};

const GameLooks kLooks("game7", kRows);

}  // namespace
