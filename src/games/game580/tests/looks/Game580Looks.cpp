// The number family (its level list and each of its games): its rows of the screen looks
// (tests/screens/Looks.h), compared with the pictures beside this file.
#include "app/Routes.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game580_levels", [](ScreenLooks& t) { t.showFor(Routes::game580Levels(1, true)); }},
    {"game580_board", [](ScreenLooks& t) { t.showFor(Routes::game580Board(1)); }},
    {"game580_quiz", [](ScreenLooks& t) { t.showFor(Routes::game580Quiz(2, true)); }},
    {"game580_sums", [](ScreenLooks& t) { t.showFor(Routes::game580SumList(3, 20)); }},
    {"game580_story", [](ScreenLooks& t) { t.showFor(Routes::game580Story(3, 45), 9.5); }},
    {"game580_smallest_first", [](ScreenLooks& t) { t.showFor(Routes::game580SmallestFirst(4)); }},
    {"game580_largest_first", [](ScreenLooks& t) { t.showFor(Routes::game580LargestFirst(4)); }},
    {"game580_tapping", [](ScreenLooks& t) { t.showFor(Routes::game580Tapping(5)); }},
    {"game580_judging", [](ScreenLooks& t) { t.showFor(Routes::game580Judging(6)); }},
};

const GameLooks kLooks("game580", kRows);

}  // namespace
