// The nine levels of number whack-a-mole, opened one after another as they are won;
// the next level to play pulses.
#pragma once
#include "catalogue/PagedLevelScene.h"

class Game663GateSence : public PagedLevelScene {
public:
    static int curentPageNo;
    static bool changeBgMusic;

    static eng::Scene* createScene(int pageNo, bool changeMusic);
    static Game663GateSence* create();
    bool init() override;
};
