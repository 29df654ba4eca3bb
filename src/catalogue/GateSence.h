// The game list: sixteen entries in a horizontal list.
#pragma once
#include "app/SenceBase.h"

class GateSence : public SenceBase {
public:
    static int itemNo;  // 1-based entry to centre when the list opens
    static eng::Scene* createScene(int itemToCentre);
    static GateSence* create();
    bool init() override;
    void keyback() override;
};
