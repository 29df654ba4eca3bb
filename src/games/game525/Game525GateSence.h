// Picture vocabulary: 29 objects in a strip of thumbnails, one of them large with its
// name in characters, pinyin and English. Every name is spoken on the music channel, so a
// new voice cuts the one before and auto-play can wait for the channel to fall silent.
#pragma once
#include "common/SceneBase.h"

class Game525GateSence : public SceneBase {
public:
    static constexpr int kObjects = 29;
    static int itemNo;       // object to open on, 1..29
    static bool isAutoPlay;  // advancing through the ring by itself

    static eng::Scene* createScene(int itemNo, bool isAutoPlay);
    static Game525GateSence* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void showDialog(int n);
    static int getNextObjId(int n);
    static int getPrevObjId(int n);
    void selectedItemEvent(eng::Ref* sender, eng::ui::ListView::EventType type);
    void selectedItemEventScrollView(eng::Ref* sender, eng::ui::ListView::ScrollEventType type);

    // Observation for tests and tools.
    int getCurrent() const { return current; }
    eng::ui::ListView* getListView() const { return listView; }
    eng::Sprite* getPicture() const { return picture; }
    eng::Label* getChineseLabel() const { return cnLabel; }
    eng::Label* getPinyinLabel() const { return pinyinLabel; }
    eng::Label* getEnglishLabel() const { return enLabel; }
    eng::Sprite* getPlayButton() const { return playBtn; }
    eng::Sprite* getPrevArrow() const { return prevBtn; }
    eng::Sprite* getNextArrow() const { return nextBtn; }
    eng::Sprite* getBackButton() const { return backBtn; }

private:
    static void speak(const char* format, int n);
    void centreStripOn(int n);

    eng::Texture2D* playTexture = nullptr;
    eng::Texture2D* pauseTexture = nullptr;
    eng::Sprite* backBtn = nullptr;
    eng::ui::ListView* listView = nullptr;
    eng::Sprite* picture = nullptr;
    float pictureFactor = 0.7f;
    eng::Label* cnLabel = nullptr;
    eng::Label* pinyinLabel = nullptr;
    eng::Label* enLabel = nullptr;
    float labelFactor = 0.5f;
    eng::Sprite* playBtn = nullptr;
    eng::Sprite* prevBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    float buttonFactor = 0.8f;
    int current = 1;
};
