/*
 * Supplies the settings of the second balloon stage, which shared stage code plays.
 */
#include "games/game580/GameSence580_4_2.h"

using namespace eng;

namespace {
// The order is reversed from stage 1, there are eight places for eight balloons, and finish
// returns to the selection.
const Game580OrderRow kStage2 = {
    .screen = {.background = "game580_gamebg4_2.png", .backFromCache = true},
    .count = 8,
    .smallestFirst = false,
    .balloonImage = "game580_ballon5.png",
    .places = {{20, 55}, {40, 55}, {60, 55}, {80, 55}, {20, 25}, {40, 25}, {60, 25}, {80, 25}},
    .ask = "game580_ask4_2.mp3",
    .finish = [](Game580OrderStage* stage, int id) { stage->leaveForSelection(id); },
};
}  // namespace

bool GameSence580_4_2::init() {
    if (!SceneBase::init()) return false;
    buildStage(kStage2, id);
    return true;
}
