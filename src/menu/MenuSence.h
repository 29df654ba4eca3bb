// The home screen (declaration grows with the menu's dialogs).
#pragma once
#include "app/SenceBase.h"

class MenuSence : public SenceBase {
public:
    static int baseModeConfirmShowdCount;  // basic-mode notice considered in this process

    static eng::Scene* createScene();
    static MenuSence* create();
    bool init() override;
    void keyback() override;
};
