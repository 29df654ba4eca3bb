// The vocabulary: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "games/game525/Game525GateSence.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"vocabulary", [](ScreenLooks& t) { t.showFor(Game525GateSence::createScene(5, false)); }},
};

const GameLooks kLooks("game525", kRows);

}  // namespace
