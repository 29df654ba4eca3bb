// Hitting the hamsters as a child does, one tap on each as it comes up: the hamster
// holes' own tests and their row of the frame tests play the levels with these.
#pragma once
#include "engine/Engine.h"
#include "engine/testing/Driver.h"
#include "games/game8/GameSence8.h"

namespace hamster_holes {

// The newest hamster that can still be hit, or null.
inline eng::Sprite* upHamster(const GameSence8* game) {
    for (eng::Sprite* h : game->getHamsters())
        if (h->isVisible() && h->getTag() == 1) return h;
    return nullptr;
}

// Waits for the next hamster and hits it with `tap(hamster)`; false when none came up
// within 3 s (one comes every 1.5 s while the level runs) or the tap did not count.
template <class Tap>
bool hitNext(eng::Driver& driver, const GameSence8* game, Tap tap) {
    driver.runUntil([&] { return upHamster(game) != nullptr; }, 3);
    eng::Sprite* h = upHamster(game);
    if (!h) return false;
    tap(h);
    return h->getTag() == 0;
}

}  // namespace hamster_holes
