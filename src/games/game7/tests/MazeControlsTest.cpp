// The coin maze's arrow buttons and level tab stand over the maze; a coin or the hero's
// start under one of them can be neither seen nor reached by a finger, so every shipped
// map must keep them clear of every control.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "games/game7/GameSence7.h"
#include "tests/games/GamesTestSupport.h"

class MazeControls : public GameTest {};

TEST_F(MazeControls, NoCoinOrHeroStartLiesUnderAControl) {
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("maze " + std::to_string(level));
        GameSence7* game = open<GameSence7>(GameSence7::createScene(level, false));
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getHero(), nullptr);
        ASSERT_FALSE(game->getEats().empty());

        std::vector<std::pair<std::string, eng::Rect>> controls = {
            {"left arrow", game->getArrow(1)->getBoundingBox()},
            {"right arrow", game->getArrow(2)->getBoundingBox()},
            {"up arrow", game->getArrow(3)->getBoundingBox()},
            {"down arrow", game->getArrow(4)->getBoundingBox()},
            {"level tab", game->getSelectGateOpenButton()->getBoundingBox()},
            {"back button", game->getBackButton()->getBoundingBox()},
        };
        std::vector<std::pair<std::string, eng::Rect>> pieces = {{"hero", game->getHero()->getBoundingBox()}};
        for (Game7Eat* eat : game->getEats()) pieces.emplace_back("coin " + std::to_string(eat->value), eat->getBoundingBox());

        for (const auto& [control, area] : controls)
            for (const auto& [piece, box] : pieces)
                EXPECT_FALSE(area.intersectsRect(box)) << piece << " lies under the " << control;
    }
}
