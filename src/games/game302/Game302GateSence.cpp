/*
 * Describes the archery's level list as one data row and leaves the page itself to
 * PagedLevelScene. createScene stores the page and the music choice in two statics and builds the
 * scene; init then hands over kRow, which carries the addresses of both statics.
 */
#include "games/game302/Game302GateSence.h"

#include "common/SceneStatics.h"
#include "games/game302/GameSence302.h"

using namespace eng;

int Game302GateSence::curentPageNo = SceneStatics::keep(Game302GateSence::curentPageNo, 1);
bool Game302GateSence::changeBgMusic = SceneStatics::keep(Game302GateSence::changeBgMusic, true);

namespace {
// Five entries at five to a page fill a single page, so iconPositions needs a slot for each of the
// five.
const PagedLevelConfig kRow = {
    .lockingGame = "game302",
    .entries = 5,
    .perPage = 5,
    .background = "game302_gatebg.png",
    .music = "bgmusic_game302_gate.mp3",
    .backButton = "btn_fallback.png",
    .openIcon = "game302_gate_open.png",
    .lockedIcon = "game302_gate_close.png",
    .iconScale = 1.0f,
    .iconPositions = {{10, 45}, {30, 45}, {50, 45}, {70, 45}, {90, 45}},
    .iconZ = 0,
    .label = {.fontSize = 66, .color = Color3B::WHITE, .factor = 1.0f},
    .prevArrow = "btn_prev.png",
    .nextArrow = "btn_next.png",
    .prevAt = {70, 7},
    .nextAt = {90, 7},
    .swiping = true,
    .pageEndSound = "ef_wrong.mp3",
    .lockedSound = "ef_wrong.mp3",
    .backTransition = SceneTransition::FadeDown,
    .curentPageNo = &Game302GateSence::curentPageNo,
    .musicFlag = &Game302GateSence::changeBgMusic,
    .createPage = [](int page, bool music) { return Game302GateSence::createScene(page, music); },
    .openEntry = [](int level) { return PagedEntry{GameSence302::createScene(level)}; },
};
}  // namespace

Scene* Game302GateSence::createScene(int pageNo, bool changeMusic) {
    // Both statics are set before the scene is built, since kRow points at them.
    curentPageNo = pageNo;
    changeBgMusic = changeMusic;
    return makeSceneWith<Game302GateSence>();
}

Game302GateSence* Game302GateSence::create() { return createAndInit<Game302GateSence>(); }

bool Game302GateSence::init() { return initPaged(kRow); }
