// Whack-a-mole (its locked level list, the hamsters, the result): its rows of the screen
// looks (tests/screens/Looks.h), compared with the pictures beside this file.
#include "engine/Engine.h"
#include "games/game663/Game663GameSence.h"
#include "games/game663/Game663GateSence.h"
#include "tests/screens/Looks.h"

namespace {

const Look kRows[] = {
    {"game663_levels",
     [](ScreenLooks& t) {
         eng::UserDefault::getInstance()->setIntegerForKey("finishGateId_game663", 3);
         t.showFor(Game663GateSence::createScene(1, true));
     }},
    {"game663_whack", [](ScreenLooks& t) { t.showFor(Game663GameSence::createScene(1), 3.0); }},
    // A hamster with the wrong number hit: the result.
    {"game663_result",
     [](ScreenLooks& t) {
         t.showFor(Game663GameSence::createScene(1), 0.0);
         auto* game = dynamic_cast<Game663GameSence*>(t.driver().runningLayer());
         ASSERT_NE(game, nullptr);
         eng::Sprite* wrong = nullptr;
         t.driver().runUntil(
             [&] {
                 for (eng::Sprite* h : game->getHamsters())
                     if (h->isVisible() && h->getTag() == 2) wrong = h;
                 return wrong != nullptr;
             },
             30);
         ASSERT_NE(wrong, nullptr);
         t.driver().advance(0.3);
         t.driver().tapAt(t.driver().worldCenterOf(wrong));
         t.driver().advance(1.5);
     }},
};

const GameLooks kLooks("game663", kRows);

}  // namespace
