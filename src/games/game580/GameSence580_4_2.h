// Balloon order, stage 2: 8 balloons popped from the largest to the smallest.
#pragma once
#include "common/LevelScene.h"
#include "games/game580/Game580OrderStage.h"

class GameSence580_4_2 : public LevelScene<GameSence580_4_2, Game580OrderStage> {
public:
    bool init() override;
};
