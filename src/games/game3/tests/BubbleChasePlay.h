// Steering the bubble chase's hero as a child does, with a finger held on the bubble it
// is after and following it: the bubble chase's own tests and its row of the frame
// tests play the levels with these.
#pragma once
#include <functional>

#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "games/game3/GameSence3.h"

namespace bubble_chase {

// Holds a finger on bubble `value` and follows it until `done` or the time runs out;
// the finger lifts where the hero is. False when the bubble is not there.
inline bool chase(eng::Driver& driver, GameSence3* game, int value, double maxSeconds,
                  const std::function<bool()>& done) {
    Game3Enemy* target = game->getEnemy(value);
    if (!target) return false;
    driver.touchDown(target->getPosition());
    const int frames = int(maxSeconds / 0.025);
    for (int i = 0; i < frames && !done(); ++i) {
        if (driver.runningLayer() != game) break;
        if ((target = game->getEnemy(value))) driver.touchMove(target->getPosition());
        driver.frame();
    }
    if (driver.runningLayer() == game) driver.touchUp(game->getHero()->getPosition());
    return done();
}

// Chases bubble `value` until the hero has swallowed it (or the screen changed).
inline bool eat(eng::Driver& driver, GameSence3* game, int value) {
    return chase(driver, game, value, 60, [&] { return driver.runningLayer() != game || !game->getEnemy(value); });
}

}  // namespace bubble_chase
