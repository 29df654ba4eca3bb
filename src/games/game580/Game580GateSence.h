// One icon for each of the six number games of the 580 family, all open, on one page
// without swiping; the page is stored for the game list.
#pragma once
#include "catalogue/PagedLevelScene.h"

class Game580GateSence : public PagedLevelScene {
public:
    static int curentPageNo;
    static bool isChaneBgMusic;

    static eng::Scene* createScene(int pageNo, bool changeMusic);
    static Game580GateSence* create();
    bool init() override;
};
