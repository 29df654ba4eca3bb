/*
 * Gives the shared switches their starting values and restores them on request, while
 * `processGeneration` is raised instead of reset.
 */
#include "app/GameUtil.h"

bool GameUtil::isSoundOpen = true;
bool GameUtil::isEffectOpen = true;
int GameUtil::fcmMinute = 60;
bool GameUtil::isFcmThreadStart = false;
int GameUtil::gateShowTime = 0;
int GameUtil::processGeneration = 0;

void GameUtil::resetProcessState() {
    isSoundOpen = true;
    isEffectOpen = true;
    fcmMinute = 60;
    isFcmThreadStart = false;
    gateShowTime = 0;
    ++processGeneration;
}
