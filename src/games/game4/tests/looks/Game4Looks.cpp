// The equation answers: its rows of the screen looks (tests/screens/Looks.h), compared
// with the pictures beside this file.
#include "games/game4/GameSence4.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game4_equations", [](ScreenLooks& t) { t.showFor(GameSence4::createScene(1, true)); }},
};

const GameLooks kLooks("game4", kRows);

}  // namespace
