#include "menu/MenuSence.h"

using namespace eng;

int MenuSence::baseModeConfirmShowdCount = 0;

Scene* MenuSence::createScene() { return makeSceneWith<MenuSence>(); }

MenuSence* MenuSence::create() { return createAndInit<MenuSence>(); }

bool MenuSence::init() {
    if (!SenceBase::init()) return false;
    addBackground("menubg.png");
    registerTouchAndKeys();
    return true;
}

void MenuSence::keyback() { Director::getInstance()->end(); }
