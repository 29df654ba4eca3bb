// The shadow pictures (their pages, a picture with its shadows, a solved one): its rows
// of the screen looks (tests/screens/Looks.h), compared with the pictures beside this
// file.
#include "engine/Engine.h"
#include "games/game552/Game552GateSence.h"
#include "games/game552/GameSence552.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game552_levels", [](ScreenLooks& t) { t.showFor(Game552GateSence::createScene(1, true)); }},
    {"game552_shadows", [](ScreenLooks& t) { t.showFor(GameSence552::createScene(7)); }},
    {"game552_solved",
     [](ScreenLooks& t) {
         t.showFor(GameSence552::createScene(7), 0.5);
         auto* game = dynamic_cast<GameSence552*>(t.driver().runningLayer());
         ASSERT_NE(game, nullptr);
         for (int p = 1; p <= 4; ++p)
             if (game->getSilhouette(p)->getTag() == 7) {
                 const eng::Vec2 from = game->getPicture()->getPosition(), to = game->getSilhouette(p)->getPosition();
                 t.driver().touchDown(from);
                 t.driver().touchMove(to);
                 t.driver().touchUp(to);
             }
         t.driver().advance(4.0);
     }},
};

const GameLooks kLooks("game552", kRows);

}  // namespace
