// Balloon order, stage 1: 7 balloons popped from the smallest to the largest.
#pragma once
#include "games/game580/Game580OrderStage.h"

class GameSence580_4_1 : public Game580OrderStage {
public:
    static int id;  // the selection entry

    static eng::Scene* createScene(int entry);
    static GameSence580_4_1* create();
    bool init() override;
};
