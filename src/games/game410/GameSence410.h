// Fruit-collecting platformer: a boy runs and jumps over blocks laid out by a tile map
// in a world larger than the window. Touching a fruit opens its card; closing the card
// sends the fruit into a slot of the bottom bar, from where it can be opened again.
// The level is won once every fruit of the map has been collected and its card closed.
#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "common/LevelScene.h"
#include "games/PhysicsWorld.h"
#include "games/game410/Game410Levels.h"

class GameSence410 : public LevelScene<GameSence410>, public b2ContactListener {
public:
    static constexpr int kLevels = kGame410Levels;
    static constexpr int kSlots = 3;
    GameSence410();
    ~GameSence410() override;
    bool init() override;
    void update(float dt) override;  // the level-complete check, every second
    void update4Physics(float dt);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;
    void BeginContact(b2Contact* contact) override;

    void initPhysics();
    void loadTmxObjs();
    void makeB2bodyByTmxGid(unsigned gid, int column, int row);
    void addBox(const char* name, int group, float x, float y, float w, float h);
    void addHero(float x, float y, float w, float h);
    void addFruit(const char* name, int number, float x, float y, float w, float h);
    void setSceneScrollPosition(const eng::Vec2& hero);
    void runLeftAnim();
    void runRightAnim();
    void showFruitInfo(int number);
    void infoClose();
    void smallAndMove(eng::Sprite* sprite, const eng::Vec2& slot);
    void smallAndMoveCallBack(eng::Node* node);
    void showResult(bool won);

    // Observation for tests, tools and benchmarks.
    struct Slot {
        eng::Sprite* frame = nullptr;
        eng::Sprite* fruit = nullptr;  // none when empty
        eng::Vec2 screenPos;
        unsigned filledAt = 0;  // order of filling, to find the oldest
    };
    b2Body* getHero() const { return hero; }
    eng::Sprite* getHeroSprite() const;
    const std::vector<eng::Sprite*>& getFruits() const { return fruits; }
    const Slot& getSlot(int i) const { return slots[i - 1]; }
    eng::Sprite* getCardClose() const { return cardClose; }
    eng::Sprite* getCardFruit() const { return cardFruit; }
    eng::Sprite* getCardChinese() const { return cardCn; }
    eng::Sprite* getCardEnglish() const { return cardEn; }
    eng::Sprite* getLeftButton() const { return leftBtn; }
    eng::Sprite* getRightButton() const { return rightBtn; }
    eng::Sprite* getJumpButton() const { return jumpBtn; }
    eng::Sprite* getBackButton() const { return backBtn; }
    eng::Sprite* getResultButton(int which) const;  // 0 main, 1 retry, 2 next
    eng::Vec2 getOffset() const { return offset; }
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    int getCollected() const { return collected; }
    int getMoveState() const { return moveState; }
    bool isJumpReady() const { return jumpReady; }
    bool isCardOpen() const { return cardOpen; }
    bool isRunning() const { return running; }
    bool isOver() const { return over; }
    bool isWon() const { return won; }
    b2World* getWorld() const { return physics ? physics->get() : nullptr; }
    // Screen point of a node that belongs to the scrolling layer.
    eng::Vec2 onScreen(const eng::Node* node) const;

private:
    eng::Sprite* addFixed(const char* file, float xPercent, float yPercent, float factor, int z = 3);
    void keepFixed(eng::Node* node);
    void runHeroAnim(const char* prefix);
    void leaveToList();
    bool landsOnTop(b2Contact* contact) const;
    void clearCard();

    struct Fixed {
        eng::Node* node;
        eng::Vec2 screenPos;
    };
    eng::Vec2 offset;
    eng::Size worldSize;
    std::vector<Fixed> fixedNodes;  // background, badge, buttons, bar, slot frames, result
    std::vector<Fixed> cardNodes;
    eng::Sprite* backBtn = nullptr;
    eng::Sprite* leftBtn = nullptr;
    eng::Sprite* rightBtn = nullptr;
    eng::Sprite* jumpBtn = nullptr;
    Slot slots[kSlots];
    unsigned fills = 0;
    eng::Sprite* resultBtns[3] = {};

    std::unique_ptr<PhysicsWorld> physics;
    b2Body* hero = nullptr;
    b2Vec2 heroStart;
    int columns = 0, rows = 0;
    std::vector<eng::Sprite*> fruits;

    bool running = false, over = false, won = false;
    bool jumpReady = true;
    int moveState = 0;  // 0 still, 1 left, 2 right
    int collected = 0;
    bool levelComplete = false;
    bool cardOpen = false;
    int cardNumber = 0;
    eng::Sprite* cardBg = nullptr;
    eng::Sprite* cardClose = nullptr;
    eng::Sprite* cardFruit = nullptr;
    eng::Sprite* cardCn = nullptr;
    eng::Sprite* cardEn = nullptr;
};
