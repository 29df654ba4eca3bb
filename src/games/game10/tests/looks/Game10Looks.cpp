// The writing practice (its hub, a traced digit, the records, one record): its rows of
// the screen looks (tests/screens/Looks.h), compared with the pictures beside this file.
#include "games/game10/GameSence10.h"
#include "games/game10/GameSence10Record.h"
#include "games/game10/GameSence10RecordDetail.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"writing_hub", [](ScreenLooks& t) { t.showFor(GameSence10::createScene()); }},
    {"writing",
     [](ScreenLooks& t) {
         t.saveOneExercise();
         t.driver().advance(1.0);
     }},
    {"records",
     [](ScreenLooks& t) {
         t.saveOneExercise();
         t.showFor(GameSence10Record::createScene());
     }},
    {"record_detail",
     [](ScreenLooks& t) {
         t.saveOneExercise();
         t.showFor(GameSence10RecordDetail::createScene(1));
     }},
};

const GameLooks kLooks("game10", kRows);

}  // namespace
