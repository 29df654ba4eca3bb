// The game list: sixteen picture entries in a horizontal list. Choosing one remembers
// it ("savedItemNo") and opens that game where the child left it; the list reopens
// centred on the entry chosen last.
#pragma once
#include "common/SceneBase.h"

class GateSence : public SceneBase {
public:
    static int itemNo;  // 1-based entry to centre when the list opens

    static eng::Scene* createScene(int itemToCentre);
    static GateSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);
    void fingerAnimSpriteRun();
    void fingerAnimSpriteStop(eng::Node* finger);
    // Builds the scene of entry `index` (0-based) with its stored level, page or item;
    // null for entries whose game is not part of this build.
    static eng::Scene* createEntryScene(int index);

    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getFingerSprite() const { return finger; }

private:
    eng::Sprite* backBtn = nullptr;
    eng::Sprite* finger = nullptr;
    eng::ui::ListView* listView = nullptr;
    eng::Vec2 touchStart;
    float lastTouchEndX = 0;
};
