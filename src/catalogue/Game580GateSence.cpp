#include "catalogue/Game580GateSence.h"

#include "app/SceneStatics.h"

using namespace eng;

int Game580GateSence::curentPageNo = SceneStatics::keep(Game580GateSence::curentPageNo, 1);
bool Game580GateSence::isChaneBgMusic = SceneStatics::keep(Game580GateSence::isChaneBgMusic, true);

namespace {
// The six games of the family by entry id. Each case is where its game is opened; a
// case without a scene (its game not yet part of the build) leaves the icon sounding
// only. Entry 3 opens its own list at the item stored under "game580_3_itemNo"
// (default 1), through a fade.
PagedEntry open580(int id) {
    switch (id) {
        case 1: return {};
        case 2: return {};
        case 3: return {nullptr, SceneTransition::Fade};
        case 4: return {};
        case 5: return {};
        case 6: return {};
        default: return {};
    }
}

// Six entries at six a page leave nothing to turn to, so the arrows have no pictures or positions
// and swiping is off.
const PagedLevelConfig kRow = {
    .entries = 6,
    .perPage = 6,
    .background = "game580_gatebg.png",
    .music = "bgmusic_game580_gate.mp3",
    .backButton = "btn_fallback.png",
    .openIcon = "game580_button",
    .iconNamedById = true,
    .iconScale = 0.28f,
    .iconPositions = {{20, 60}, {50, 60}, {80, 60}, {20, 23}, {50, 23}, {80, 23}},
    .iconZ = 0,
    .label = {},
    .prevAt = {},
    .nextAt = {},
    .swiping = false,
    .pageKey = "pageNo_game580",
    .backTransition = SceneTransition::FlipX,
    .curentPageNo = &Game580GateSence::curentPageNo,
    .musicFlag = &Game580GateSence::isChaneBgMusic,
    .createPage = [](int page, bool music) { return Game580GateSence::createScene(page, music); },
    .openEntry = open580,
};
}  // namespace

Scene* Game580GateSence::createScene(int pageNo, bool changeMusic) {
    curentPageNo = pageNo;
    isChaneBgMusic = changeMusic;
    return makeSceneWith<Game580GateSence>();
}

Game580GateSence* Game580GateSence::create() { return createAndInit<Game580GateSence>(); }

bool Game580GateSence::init() { return initPaged(kRow); }
