// The twenty pictures of shadow matching on two pages, all open; paging wraps
// round, by arrow or swipe, and the page seen last is stored for the game list.
#pragma once
#include "catalogue/PagedLevelScene.h"

class Game552GateSence : public PagedLevelScene {
public:
    static int curentPageNo;
    static bool isChaneBgMusic;

    static eng::Scene* createScene(int pageNo, bool changeMusic);
    static Game552GateSence* create();
    bool init() override;
};
