#include "catalogue/GateSence.h"

using namespace eng;

int GateSence::itemNo = 1;

Scene* GateSence::createScene(int itemToCentre) {
    itemNo = itemToCentre;
    return makeSceneWith<GateSence>();
}

GateSence* GateSence::create() { return createAndInit<GateSence>(); }

bool GateSence::init() {
    if (!SenceBase::init()) return false;
    addBackground("gatebg.png");
    registerTouchAndKeys();
    return true;
}

void GateSence::keyback() {}
