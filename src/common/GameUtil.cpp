/*
 * Gives the shared switches their start values through SceneStatics, which can put them all back
 * for a new app instance.
 */
#include "common/GameUtil.h"

#include "common/SceneStatics.h"

bool GameUtil::isSoundOpen = SceneStatics::keep(GameUtil::isSoundOpen, true);
bool GameUtil::isEffectOpen = SceneStatics::keep(GameUtil::isEffectOpen, true);
int GameUtil::fcmMinute = SceneStatics::keep(GameUtil::fcmMinute, 60);
bool GameUtil::isFcmThreadStart = SceneStatics::keep(GameUtil::isFcmThreadStart, false);
int GameUtil::gateShowTime = SceneStatics::keep(GameUtil::gateShowTime, 0);
// Not registered with SceneStatics, so resetAll() leaves it alone and it keeps counting up.
int GameUtil::processGeneration = 0;

void GameUtil::resetProcessState() {
    SceneStatics::resetAll();
    ++processGeneration;
}
