/*
 * Describes the nine-level choice screen as one configuration row and leaves its behaviour to
 * PagedLevelScene through initPaged. createScene records the page and the music flag in statics,
 * and the row hands pointers to those same statics to the base class. Choosing a level opens the
 * game scene, whose back key returns here.
 */
#include "games/game663/Game663GateSence.h"

#include "common/SceneStatics.h"
#include "games/game663/Game663GameSence.h"

using namespace eng;

int Game663GateSence::curentPageNo = SceneStatics::keep(Game663GateSence::curentPageNo, 1);
bool Game663GateSence::changeBgMusic = SceneStatics::keep(Game663GateSence::changeBgMusic, true);

namespace {
// Nine entries at nine per page make a single page. lockingGame must match the name the game scene
// passes to raiseFinished, or a win would unlock nothing here.
const PagedLevelConfig kRow = {
    .lockingGame = "game663",
    .entries = 9,
    .perPage = 9,
    .background = "game663_gatebg.png",
    .music = "game663_bgmusic_gate.mp3",
    .backButton = "btn_fallback3.png",
    .openIcon = "game663_gateicon.png",
    .lockedIcon = "game663_gateicon_close.png",
    .iconScale = 0.8f,
    .iconPositions = {{20, 55}, {40, 55}, {60, 55}, {80, 55}, {10, 25}, {30, 25}, {50, 25}, {70, 25}, {90, 25}},
    .iconZ = 2,
    .label = {.fontSize = 70, .color = Color3B::BLACK, .factor = 0.5f, .dxDesign = -3, .z = 2},
    .pulseNext = true,
    .prevArrow = "btn_prev2.png",
    .nextArrow = "btn_next2.png",
    .prevAt = {7, 8},
    .nextAt = {93, 8},
    .swiping = true,
    .pageEndSound = "ef_wrong.mp3",
    .lockedSound = "ef_error.mp3",
    .backTransition = SceneTransition::FadeDown,
    .curentPageNo = &Game663GateSence::curentPageNo,
    .musicFlag = &Game663GateSence::changeBgMusic,
    .createPage = [](int page, bool music) { return Game663GateSence::createScene(page, music); },
    .openEntry = [](int level) { return PagedEntry{Game663GameSence::createScene(level)}; },
};
}  // namespace

// The statics are set first, because makeSceneWith is given no arguments to pass them on.
Scene* Game663GateSence::createScene(int pageNo, bool changeMusic) {
    curentPageNo = pageNo;
    changeBgMusic = changeMusic;
    return makeSceneWith<Game663GateSence>();
}

Game663GateSence* Game663GateSence::create() { return createAndInit<Game663GateSence>(); }

bool Game663GateSence::init() { return initPaged(kRow); }
