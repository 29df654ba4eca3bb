// The records browser: every stored writing record by name, newest first. Choosing one
// opens its detail.
#pragma once
#include <memory>
#include <vector>

#include "common/SceneBase.h"
#include "games/game10/SqliteManager.h"

class GameSence10Record : public SceneBase {
public:
    static eng::Scene* createScene();
    static GameSence10Record* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);

    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getBackButton() const { return backBtn; }
    const std::vector<SqliteManager::Row>& getRows() const { return rows; }

private:
    eng::ui::Widget* makeListItem(const SqliteManager::Row& row) const;
    // The row shown at list position k (1-based, in display order): the list shows the
    // rows in query order, so the rows themselves are the map from position to row.
    const SqliteManager::Row* rowAtPosition(int k) const;

    eng::Sprite* backBtn = nullptr;
    std::unique_ptr<SqliteManager> store;
    std::vector<SqliteManager::Row> rows;
    eng::ui::ListView* listView = nullptr;
};
