// The number family (its level list and each of its games): its rows of the screen looks
// (tests/screens/Looks.h), compared with the pictures beside this file.
#include "games/game580/Game580GateSence.h"
#include "games/game580/GameSence580.h"
#include "games/game580/GameSence580_2.h"
#include "games/game580/GameSence580_3.h"
#include "games/game580/GameSence580_3_gate.h"
#include "games/game580/GameSence580_4_1.h"
#include "games/game580/GameSence580_4_2.h"
#include "games/game580/GameSence580_5.h"
#include "games/game580/GameSence580_6.h"
#include "tests/screens/Looks.h"

namespace {

// Ties a picture name to a function that builds one scene of the family and hands it to showFor().
// The functions capture nothing and run only when called, so no scene exists while the table is
// set up. The story alone passes a further value, 9.5, and it opens sum 45, 9 + 9, with the
// fullest rows of balloons.
const Look kRows[] = {
    {"game580_levels", [](ScreenLooks& t) { t.showFor(Game580GateSence::createScene(1, true)); }},
    {"game580_board", [](ScreenLooks& t) { t.showFor(GameSence580::createScene(1)); }},
    {"game580_quiz", [](ScreenLooks& t) { t.showFor(GameSence580_2::createScene(2, true)); }},
    {"game580_sums", [](ScreenLooks& t) { t.showFor(GameSence580_3_gate::createScene(3, 20)); }},
    {"game580_story", [](ScreenLooks& t) { t.showFor(GameSence580_3::createScene(3, 45), 9.5); }},
    {"game580_smallest_first", [](ScreenLooks& t) { t.showFor(GameSence580_4_1::createScene(4)); }},
    {"game580_largest_first", [](ScreenLooks& t) { t.showFor(GameSence580_4_2::createScene(4)); }},
    {"game580_tapping", [](ScreenLooks& t) { t.showFor(GameSence580_5::createScene(5)); }},
    {"game580_judging", [](ScreenLooks& t) { t.showFor(GameSence580_6::createScene(6)); }},
};

// Has to stand below kRows: globals of one source file are set up in the order they are written.
const GameLooks kLooks("game580", kRows);

}  // namespace
