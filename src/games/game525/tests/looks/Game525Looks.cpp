// The vocabulary: its rows of the screen looks (tests/screens/Looks.h), compared with
// the pictures beside this file.
#include "app/Routes.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"vocabulary", [](ScreenLooks& t) { t.showFor(Routes::vocabulary(5, false)); }},
};

const GameLooks kLooks("game525", kRows);

}  // namespace
