/*
 * Supplies the settings of the first balloon stage and hands them to the shared stage code, which
 * plays it.
 */
#include "games/game580/GameSence580_4_1.h"

#include "games/game580/GameSence580_4_2.h"

using namespace eng;

namespace {
// There must be one place per balloon, seven here; finish leads on to the second stage with the
// same entry id.
const Game580OrderRow kStage1 = {
    .screen = {.background = "game580_gamebg4.png", .backFromCache = true},
    .count = 7,
    .smallestFirst = true,
    .balloonImage = nullptr,
    .places = {{20, 55}, {40, 55}, {60, 55}, {80, 55}, {30, 30}, {50, 30}, {70, 30}},
    .ask = "game580_ask4_1.mp3",
    .finish = [](Game580OrderStage* stage, int id) { stage->leaveForNextStage(&GameSence580_4_2::createScene, id); },
};
}  // namespace

bool GameSence580_4_1::init() {
    if (!SceneBase::init()) return false;
    buildStage(kStage1, id);
    return true;
}
