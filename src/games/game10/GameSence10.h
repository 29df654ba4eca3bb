// The writing hub: a board of the ten digits that speak when touched, and the two ways
// on, a tracing exercise and the stored records. Entering makes sure the record
// database and its tables exist.
#pragma once
#include <memory>
#include <vector>

#include "common/SceneBase.h"
#include "games/game10/SqliteManager.h"

class GameSence10 : public SceneBase {
public:
    static eng::Scene* createScene();
    static GameSence10* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void onButtonClicked(eng::Ref* sender, eng::ui::TouchEventType type);

    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getDigit(int d) const { return d >= 0 && d < int(digits.size()) ? digits[d] : nullptr; }
    eng::ui::Button* getWriteButton() const { return writeBtn; }
    eng::ui::Button* getRecordButton() const { return recordBtn; }

private:
    eng::Sprite* backBtn = nullptr;
    std::vector<eng::Sprite*> digits;
    eng::ui::Button* writeBtn = nullptr;
    eng::ui::Button* recordBtn = nullptr;
    std::unique_ptr<SqliteManager> store;
};
