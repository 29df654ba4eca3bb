// The number board: the pictures of 0 to 9; touching one makes it bounce and says it.
#pragma once
#include "common/LevelScene.h"
#include <vector>

#include "games/game580/Game580Family.h"

class GameSence580 : public LevelScene<GameSence580, Game580Family> {
public:
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void keyback() override;

    void addObjSprite(const char* image, int position, int tag);
    const std::vector<eng::Sprite*>& getPictures() const { return pictures; }

private:
    float objScale = 0.65f;
    std::vector<eng::Sprite*> pictures;  // creation order; tag k stands for k - 1
};
