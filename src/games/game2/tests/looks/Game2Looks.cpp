// The vegetable basket: its rows of the screen looks (tests/screens/Looks.h), compared
// with the pictures beside this file.
#include "games/game2/GameSence2.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game2_vegetables", [](ScreenLooks& t) { t.showFor(GameSence2::createScene(1, true)); }},
};

const GameLooks kLooks("game2", kRows);

}  // namespace
