// The class-wide part every levelled screen repeats: the static `id` of the level (or
// entry) to build, `createScene(id)` that sets it before the layer is built, and
// `create()`. A screen derives from it with its own type:
//
//   class GameSence302 : public LevelScene<GameSence302> { ... };
//
// `id` starts at 1 and goes back to 1 when the app launches again (SceneStatics).
#pragma once
#include "common/SceneBase.h"
#include "common/SceneStatics.h"

template <class T, class Base = SceneBase>
class LevelScene : public Base {
public:
    static int id;

    static eng::Scene* createScene(int level) {
        id = level;
        return makeSceneWith<T>();
    }
    static T* create() { return eng::createAndInit<T>(); }
};

template <class T, class Base>
inline int LevelScene<T, Base>::id = SceneStatics::keep(LevelScene<T, Base>::id, 1);
