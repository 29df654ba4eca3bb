// The platformer (its level list, a level at its start, a fruit card): its rows of the
// screen looks (tests/screens/Looks.h), compared with the pictures beside this file and,
// on a 2x drawable, those in 2x/.
#include "engine/Engine.h"
#include "games/game410/Game410GateSence.h"
#include "games/game410/GameSence410.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game410_levels", [](ScreenLooks& t) { t.showFor(Game410GateSence::createScene(5)); }},
    {"game410_play", [](ScreenLooks& t) { t.showFor(GameSence410::createScene(1)); }},
    {"game410_card",
     [](ScreenLooks& t) {
         // Level 2's first fruit lies on the ground ahead of the boy.
         t.showFor(GameSence410::createScene(2), 0.5);
         auto* game = dynamic_cast<GameSence410*>(t.driver().runningLayer());
         ASSERT_NE(game, nullptr);
         t.driver().touchDown(game->onScreen(game->getRightButton()));
         t.driver().runUntil([&] { return game->isCardOpen(); }, 6);
         t.driver().touchUp(t.driver().percentToPoint(50, 90));
         t.driver().advance(1.0);
     }},
};

const DenseLook kDenseRows[] = {
    {"game410_play", [] { return GameSence410::createScene(1); }},
};

const GameLooks kLooks("game410", kRows, kDenseRows);

}  // namespace
