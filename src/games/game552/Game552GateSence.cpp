/*
 * Supplies the picture pages as one constant table, which the paged base class reads when init
 * hands it over. createScene writes the page and the music choice into two statics before
 * building, and the table carries pointers to those same statics. Choosing an entry leads through
 * openEntry to its matching scene.
 */
#include "games/game552/Game552GateSence.h"

#include "common/SceneStatics.h"
#include "games/game552/GameSence552.h"

using namespace eng;

int Game552GateSence::curentPageNo = SceneStatics::keep(Game552GateSence::curentPageNo, 1);
bool Game552GateSence::isChaneBgMusic = SceneStatics::keep(Game552GateSence::isChaneBgMusic, true);

namespace {
PagedEntry openShadowMatching(int id) { return {GameSence552::createScene(id)}; }

// Twenty entries at ten a page make two pages, so picture 11 is the first on page 2. iconPositions
// needs one pair per place on a page, and perPage has to agree with the 10 that
// GameSence552::keyback divides by.
const PagedLevelConfig kRow = {
    .entries = 20,
    .perPage = 10,
    .background = "game552_gatebg.png",
    .music = "bgmusic_game552_gate.mp3",
    .backButton = "btn_fallback.png",
    .openIcon = "game552_obj_",
    .iconNamedById = true,
    .iconScale = 0.9f,
    .iconPositions =
        {{10, 55}, {30, 55}, {50, 55}, {70, 55}, {90, 55}, {10, 30}, {30, 30}, {50, 30}, {70, 30}, {90, 30}},
    .iconZ = 0,
    .label = {},
    .prevArrow = "gamebaby_btn_prev.png",
    .nextArrow = "gamebaby_btn_next.png",
    .prevAt = {7, 10},
    .nextAt = {93, 10},
    .wraps = true,
    .dots = true,
    .swiping = true,
    .pageKey = "pageNo_game552",
    .backTransition = SceneTransition::FlipX,
    .curentPageNo = &Game552GateSence::curentPageNo,
    .musicFlag = &Game552GateSence::isChaneBgMusic,
    .createPage = [](int page, bool music) { return Game552GateSence::createScene(page, music); },
    .openEntry = openShadowMatching,
};
}  // namespace

Scene* Game552GateSence::createScene(int pageNo, bool changeMusic) {
    curentPageNo = pageNo;
    isChaneBgMusic = changeMusic;
    return makeSceneWith<Game552GateSence>();
}

Game552GateSence* Game552GateSence::create() { return createAndInit<Game552GateSence>(); }

bool Game552GateSence::init() { return initPaged(kRow); }
