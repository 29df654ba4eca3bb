// The list of personal information the app has collected: one card each for the user
// id, the package identifier, the feedback and the complaint, saying what it is, why
// and where it was collected, whether it was, and what it holds. Read-only.
#pragma once
#include <string>

#include "common/SceneBase.h"

class MyCollectInfoSence : public SceneBase {
public:
    static eng::Scene* createScene();
    static MyCollectInfoSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);

    // Replaces every `from` in `text` by `to`, left to right, resuming after each
    // replacement (an empty `from` changes nothing).
    static void string_replace(std::string& text, const std::string& from, const std::string& to);

    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getBackButton() const { return backBtn; }

private:
    void addCard(int row, bool collected, const std::string& content);
    eng::Sprite* backBtn = nullptr;
    eng::ui::ListView* listView = nullptr;
};
