// The five levels of balloon archery, opened one after another as they are won.
#pragma once
#include "catalogue/PagedLevelScene.h"

class Game302GateSence : public PagedLevelScene {
public:
    static int curentPageNo;
    static bool changeBgMusic;

    static eng::Scene* createScene(int pageNo, bool changeMusic);
    static Game302GateSence* create();
    bool init() override;
};
