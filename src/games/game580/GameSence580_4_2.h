// Balloon order, stage 2: 8 balloons popped from the largest to the smallest.
#pragma once
#include "games/game580/Game580OrderStage.h"

class GameSence580_4_2 : public Game580OrderStage {
public:
    static int id;  // the selection entry

    static eng::Scene* createScene(int entry);
    static GameSence580_4_2* create();
    bool init() override;
};
