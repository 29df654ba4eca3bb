// One writing record: its font entries in digit order, each with the model digit and
// the child's own drawing. Touching an entry speaks the digit; the delete button
// removes the record and the pictures it points to.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/SceneBase.h"
#include "games/game10/SqliteManager.h"

class GameSence10RecordDetail : public SceneBase {
public:
    static int recordId;  // the record shown

    static eng::Scene* createScene(int id);
    static GameSence10RecordDetail* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);

    // True only for a picture this app wrote: directly inside the writable folder and
    // named like the tracing scene names its images. A changed database must never make
    // the app delete anything else.
    static bool isOwnImageFile(const std::string& path);

    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getDeleteButton() const { return delBtn; }
    const std::vector<SqliteManager::Row>& getRows() const { return fontRows; }

private:
    eng::Sprite* backBtn = nullptr;
    std::unique_ptr<SqliteManager> store;
    std::vector<SqliteManager::Row> fontRows;
    eng::ui::ListView* listView = nullptr;
    std::map<int, SqliteManager::Row> rowsByPosition;
    eng::Sprite* delBtn = nullptr;
};
