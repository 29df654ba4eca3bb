// The memory cards: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "games/game5/GameSence5.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game5_cards", [](ScreenLooks& t) { t.showFor(GameSence5::createScene(1, true)); }},
};

const GameLooks kLooks("game5", kRows);

}  // namespace
