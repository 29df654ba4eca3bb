// The platformer's level list: nine level pictures in a horizontal list, centred on the
// level played last; choosing one starts it.
#pragma once
#include "common/SceneBase.h"

class Game410GateSence : public SceneBase {
public:
    static int itemNo;  // level to centre the list on, 1..9

    static eng::Scene* createScene(int itemNo);
    static Game410GateSence* create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);

    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getBackButton() const { return backBtn; }

private:
    eng::Sprite* backBtn = nullptr;
    eng::ui::ListView* listView = nullptr;
};
