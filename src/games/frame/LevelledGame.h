// The base of the first series' levelled games: the mini-game frame plus the statics
// and construction each of them repeats, `id`, `isChangeMusic`, `createScene(level,
// restartMusic)` and `create()`. A game is then its frame row and its own play:
//
//   class GameSence5 : public LevelledGame<GameSence5> { ... };
//   const GameFrameConfig kGame5 = {..., .createLevel = &GameSence5::createScene};
//
// Games without a music flag (the bubble chase) take `LevelScene<T, MiniGameFrame>`.
#pragma once
#include "common/LevelScene.h"
#include "games/frame/MiniGameFrame.h"

template <class T>
class LevelledGame : public LevelScene<T, MiniGameFrame> {
public:
    static bool isChangeMusic;

    static eng::Scene* createScene(int level, bool restartMusic) {
        LevelledGame::id = level;
        isChangeMusic = restartMusic;
        return makeSceneWith<T>();
    }
};

template <class T>
inline bool LevelledGame<T>::isChangeMusic = SceneStatics::keep(LevelledGame<T>::isChangeMusic, true);
