// Shadow matching: the child drags a picture onto the one of four silhouettes that is
// its own. A right drop glides it in, bursts the silhouettes away and shows its name as
// two word cards, in Chinese and in English; arrows step through the twenty pictures.
#pragma once
#include <map>

#include "common/SceneBase.h"

class GameSence552 : public SceneBase {
public:
    static constexpr int kPictures = 20;
    static int id;          // the picture, 1..20
    static int suiPianNum;  // silhouettes in the row

    static eng::Scene* createScene(int id);
    static GameSence552* create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void initNumArray();
    void addBgSprites();
    void addMoveSprites();
    void objMove(eng::Sprite* sprite, const eng::Vec2& target);
    void objMoveCallback(eng::Node* node);
    void hideAllObj();
    void playAnim(float x, float y);
    void actionAnimFinishCallback();
    void actionMoveFinishCallback();

    // Observation for tests and tools.
    const int* getNumbers() const { return nums; }
    eng::Sprite* getSilhouette(int position) const;
    eng::Sprite* getPicture() const { return picture; }
    eng::Sprite* getChineseCard() const { return cnCard; }
    eng::Sprite* getEnglishCard() const { return enCard; }
    eng::Sprite* getPrevArrow() const { return prevBtn; }
    eng::Sprite* getNextArrow() const { return nextBtn; }
    eng::Sprite* getBackButton() const { return backBtn; }
    bool isSolved() const { return solved; }

private:
    void step(int newId, SceneTransition kind);
    static void speak(const char* format);
    // The name spoken by itself (not from a card): in the language the game speaks.
    static const char* ownWord();

    eng::Sprite* backBtn = nullptr;
    eng::Sprite* prevBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    int nums[4] = {};
    eng::Sprite* boom = nullptr;
    bool solved = false;
    std::map<int, eng::Sprite*> silhouettes;  // position 1..4
    eng::Sprite* picture = nullptr;
    eng::Sprite* cnCard = nullptr;
    eng::Sprite* enCard = nullptr;
    eng::Sprite* dragged = nullptr;
};
