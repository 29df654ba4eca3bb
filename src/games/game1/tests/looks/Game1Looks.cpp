// Fruit counting: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file and, on a 2x drawable, those in 2x/.
#include "games/game1/GameSence1.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game1_fruit", [](ScreenLooks& t) { t.showFor(GameSence1::createScene(1, true)); }},
};

const DenseLook kDenseRows[] = {
    {"game1_fruit", [] { return GameSence1::createScene(1, true); }},
};

const GameLooks kLooks("game1", kRows, kDenseRows);

}  // namespace
