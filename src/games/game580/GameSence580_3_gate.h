// The list of the 45 sums of the picture stories, scrolling sideways; touching one
// opens its story, and the list reopens centred on the sum seen last.
#pragma once
#include "games/game580/Game580Family.h"

class GameSence580_3_gate : public Game580Family {
public:
    static int id;      // the selection entry
    static int itemNo;  // the sum to centre the list on

    static eng::Scene* createScene(int entry, int sumToCentre);
    static GameSence580_3_gate* create();
    bool init() override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);
    void initNumData(int number);

    eng::ui::ListView* getListView() const { return listView; }

private:
    eng::ui::ListView* listView = nullptr;
    int numA = 1, numB = 1, total = 2;
};
