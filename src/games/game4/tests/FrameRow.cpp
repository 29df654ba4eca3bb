// The equation answers' row of the frame tests: tapping the equation's result wins.
#include "games/game4/GameSence4.h"
#include "tests/games_frame/FrameTestSupport.h"

namespace {

void equations(FrameFixture& t, MiniGameFrame* f) {
    auto* g = static_cast<GameSence4*>(f);
    for (eng::Sprite* b : g->getAnswerButtons())
        if (b->getTag() == g->getResult()) t.tapPlay(b);
}

const FrameRow kRow({"EquationAnswers", 4, 20, &GameSence4::createScene, "bgmusic_game4.mp3", 1.5, false, &equations});

}  // namespace
