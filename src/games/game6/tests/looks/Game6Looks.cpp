// The ring towers: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "games/game6/GameSence6.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game6_rings", [](ScreenLooks& t) { t.showFor(GameSence6::createScene(1, true)); }},
};

const GameLooks kLooks("game6", kRows);

}  // namespace
