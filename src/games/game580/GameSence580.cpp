#include "games/game580/GameSence580.h"

#include <cstdio>

#include "common/GameUtil.h"

using namespace eng;

namespace {
const Game580Screen kBoard = {
    .background = "game580_gamebg.png",
    .backImage = "btn_fallback2.png",
    .soundsFollowSwitch = true,
};
// Two rows of five, 0 to 4 above 5 to 9.
constexpr float kPlaces[10][2] = {{28, 55}, {39, 55}, {50, 55}, {61, 55}, {72, 55},
                                  {28, 32}, {39, 32}, {50, 32}, {61, 32}, {72, 32}};
}  // namespace

bool GameSence580::init() {
    if (!SceneBase::init()) return false;
    buildScreen(kBoard);
    for (int k = 1; k <= 10; ++k) {
        std::snprintf(buf, sizeof buf, "%s%d%s", "game580_obj", k, ".png");
        addObjSprite(buf, k, k);
    }
    playSound("game580_ask1.mp3");
    registerTouchAndKeys();
    return true;
}

void GameSence580::addObjSprite(const char* image, int position, int tag) {
    // position counts from 1: position 6 reads entry 5, (28, 55 - 23 = 32), the first place of the
    // lower row.
    Sprite* picture = addSprite(image, kPlaces[position - 1][0], kPlaces[position - 1][1], objScale);
    // A picture that can't be made is left out, so touch handling relies on tags and not on list
    // indices.
    if (!picture) return;
    picture->setTag(tag);
    pictures.push_back(picture);
}

bool GameSence580::onTouchBegan(Touch* touch, Event*) {
    if (leaving) return true;
    const Vec2 p = touch->getLocation();
    if (hit(backBtn, p)) {
        keyback();
        return true;
    }
    for (Sprite* picture : pictures) {
        if (!hit(picture, p)) continue;
        scaleOnce(picture, objScale);
        if (GameUtil::isEffectOpen) {
            stopAllEffects();
            std::snprintf(buf, sizeof buf, "%s%d%s", "game580_obj", picture->getTag(), ".mp3");
            playEffect(buf);
        }
        // One touch answers for one picture at most, the first hit in creation order.
        break;
    }
    return true;
}

void GameSence580::keyback() { backToSelection(id); }
