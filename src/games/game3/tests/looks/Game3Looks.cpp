// The bubble chase: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "games/game3/GameSence3.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game3_bubbles", [](ScreenLooks& t) { t.showFor(GameSence3::createScene(1)); }},
};

const GameLooks kLooks("game3", kRows);

}  // namespace
