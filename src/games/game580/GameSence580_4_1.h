// Balloon order, stage 1: 7 balloons popped from the smallest to the largest.
#pragma once
#include "common/LevelScene.h"
#include "games/game580/Game580OrderStage.h"

class GameSence580_4_1 : public LevelScene<GameSence580_4_1, Game580OrderStage> {
public:
    bool init() override;
};
