// The number keyboard: its rows of the screen looks (tests/screens/Looks.h), compared
// with the pictures beside this file.
#include "games/game9/GameSence9.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game9_keyboard", [](ScreenLooks& t) { t.showFor(GameSence9::createScene(1, true)); }},
};

const GameLooks kLooks("game9", kRows);

}  // namespace
