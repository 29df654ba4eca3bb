// Free-play number keyboard: eight keys along the bottom edge play their notes, and
// two arrows page through eleven song sheets in a ring. No levels, no score, no end:
// of the mini-game frame it takes only the back button, the way back and the (never
// reached) result dialog.
#pragma once
#include <vector>

#include "games/frame/LevelledGame.h"

class GameSence9 : public LevelledGame<GameSence9> {
public:
    // Kept for the common game interface; this game has no levels and reads neither.

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void addObjSprite(const char* file, int keyNumber, int tag);
    int getPrevPuId(int sheet) const;
    int getNextPuId(int sheet) const;

    int getCurrentSheet() const { return curSheetNo; }
    eng::Sprite* getSheetSprite() const { return sheetSprite; }
    eng::Sprite* getPrevButton() const { return prevBtn; }
    eng::Sprite* getNextButton() const { return nextBtn; }
    const std::vector<eng::Sprite*>& getKeys() const { return keys; }

private:
    void showSheet(int sheet);

    int curSheetNo = 1;
    int sheetCount = 11;
    eng::Sprite* sheetSprite = nullptr;
    eng::Sprite* prevBtn = nullptr;
    eng::Sprite* nextBtn = nullptr;
    std::vector<eng::Sprite*> keys;  // creation order; tag = key number
};
