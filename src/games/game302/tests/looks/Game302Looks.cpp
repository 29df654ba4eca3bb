// The archery (its locked level list, balloons in the air, the result): its rows of the
// screen looks (tests/screens/Looks.h), compared with the pictures beside this file.
#include "engine/Engine.h"
#include "games/game302/Game302GateSence.h"
#include "games/game302/GameSence302.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game302_levels",
     [](ScreenLooks& t) {
         eng::UserDefault::getInstance()->setIntegerForKey("finishGateId_game302", 2);
         t.showFor(Game302GateSence::createScene(1, true));
     }},
    // Balloons in the air, the aim turned up by two steps.
    {"game302_archery",
     [](ScreenLooks& t) {
         t.showFor(GameSence302::createScene(1), 7.0);
         auto* game = dynamic_cast<GameSence302*>(t.driver().runningLayer());
         ASSERT_NE(game, nullptr);
         for (int i = 0; i < 2; ++i) {
             t.driver().tapAt(t.driver().worldCenterOf(game->getUpButton()));
             t.driver().advance(0.2);
         }
     }},
    // The time ran out: the result over the game.
    {"game302_result", [](ScreenLooks& t) { t.showFor(GameSence302::createScene(1), 201.0); }},
};

const GameLooks kLooks("game302", kRows);

}  // namespace
