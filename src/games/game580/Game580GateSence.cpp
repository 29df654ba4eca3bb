#include "games/game580/Game580GateSence.h"

#include "common/LevelProgress.h"
#include "common/SceneStatics.h"
#include "games/game580/GameSence580.h"
#include "games/game580/GameSence580_2.h"
#include "games/game580/GameSence580_3_gate.h"
#include "games/game580/GameSence580_4_1.h"
#include "games/game580/GameSence580_5.h"
#include "games/game580/GameSence580_6.h"

using namespace eng;

int Game580GateSence::curentPageNo = SceneStatics::keep(Game580GateSence::curentPageNo, 1);
bool Game580GateSence::isChaneBgMusic = SceneStatics::keep(Game580GateSence::isChaneBgMusic, true);

namespace {
// The six games of the family by entry id. Entry 3 opens its own list at the sum seen
// last (stored under "game580_3_itemNo"), through a fade.
PagedEntry open580(int id) {
    switch (id) {
        case 1: return {GameSence580::createScene(1)};
        case 2: return {GameSence580_2::createScene(2, true)};
        case 3: return {GameSence580_3_gate::createScene(3, LevelProgress::stored("game580_3_itemNo", 1)), SceneTransition::Fade};
        case 4: return {GameSence580_4_1::createScene(4)};
        case 5: return {GameSence580_5::createScene(5)};
        case 6: return {GameSence580_6::createScene(6)};
        default: return {};
    }
}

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
