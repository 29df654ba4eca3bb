// The hamster holes: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "games/game8/GameSence8.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game8_hamsters", [](ScreenLooks& t) { t.showFor(GameSence8::createScene(1, true)); }},
};

const GameLooks kLooks("game8", kRows);

}  // namespace
