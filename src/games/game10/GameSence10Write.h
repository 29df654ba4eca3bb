// The tracing scene: the child copies the digits 0 to 9 in turn onto a writing pad.
// Strokes are stamped as dots into one window-sized render texture, so the scene's
// node count stays the same however long the child writes. Save writes the drawing as
// a PNG, flies the picture away and stores it as the next font entry of this
// exercise's record; after the tenth digit the record opens in the browser.
#pragma once
#include <memory>
#include <string>

#include "common/SceneBase.h"
#include "engine/core/RenderTexture.h"
#include "games/game10/SqliteManager.h"

class GameSence10Write : public SceneBase {
public:
    static eng::Scene* createScene();
    static GameSence10Write* create();
    ~GameSence10Write() override;
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void keyback() override;
    void touchEvent(eng::Ref* sender, eng::ui::TouchEventType type);

    void saveImage();
    void writeImageRunAction(eng::Sprite* sprite);
    void writeImageRunActionCallback(eng::Node* node);
    void changeToNext();
    std::string genRecordNameStr();
    void changeFont();
    void playWord();
    void clearImage();

    // Observations for tests and benchmarks.
    int getCurrentCharacter() const { return curCharNo; }
    int getRecordId() const { return recordId; }
    bool isDrawingEnabled() const { return drawEnabled; }
    const std::string& getLastSavedPath() const { return lastImagePath; }
    eng::ui::Button* getClearButton() const { return clearBtn; }
    eng::ui::Button* getSaveButton() const { return saveBtn; }
    eng::Sprite* getWritingPad() const { return userBg; }
    eng::Sprite* getGuide() const { return guide; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::RenderTexture* getCanvas() const { return canvas; }
    unsigned long getDotsDrawn() const { return dotsDrawn; }

private:
    void onImageSaved(const std::string& fullPath, bool ok);

    eng::Sprite* backBtn = nullptr;
    eng::ui::Button* clearBtn = nullptr;
    eng::ui::Button* saveBtn = nullptr;
    int32_t charTotal = 10;
    int32_t curCharNo = 1;
    int32_t recordId = -1;
    bool drawEnabled = true;
    eng::Sprite* guide = nullptr;
    std::string lastImagePath;
    eng::Sprite* userBg = nullptr;
    eng::RenderTexture* canvas = nullptr;
    std::unique_ptr<SqliteManager> store;
    // One brush stamped at every dot; it belongs to no parent, so stamping never adds
    // nodes to the scene.
    eng::Sprite* brush = nullptr;
    unsigned long dotsDrawn = 0;
    // The finger that writes: the first one down. The platform hands each finger's
    // moves over as events of their own, so a second finger is told apart by its id.
    int writingTouchId = -1;
    // Save completions can arrive after the layer is gone (a Back during the write).
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
