// The rows of the screen looks: how each screen is opened and where its reference picture
// is kept. The screens the games share (menu, forms, consent, game list, parent's page)
// have their rows in ScreenLooksTest.cpp and DenseLooksTest.cpp and their pictures in
// tests/screens/reference/; a game's rows and pictures live in its own folder,
//
//   src/games/<game>/tests/looks/*.cpp     its rows, through one GameLooks
//   src/games/<game>/tests/looks/NAME.png  its references (and 2x/NAME.png on a 2x drawable)
//
// and the screens program compiles every game's looks/*.cpp, so a new game's screens are
// compared without an edit here (docs/screen-looks.md).
#pragma once
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "tests/support/AppFixture.h"

class ScreenLooks;

// Where the shared screens' references are, from the source root.
inline const char* const kSharedLooksFolder = "tests/screens/reference";

struct Look {
    const char* name;
    // Brings the screen up from the menu and lets its entry animations settle.
    std::function<void(ScreenLooks&)> open;
    // The folder of its reference picture NAME.png, from the source root.
    std::string folder = kSharedLooksFolder;
};

// A screen opened in a 1600 x 960 window (DenseLooksTest.cpp); its reference is
// `folder`/2x/NAME.png.
struct DenseLook {
    const char* name;
    std::function<eng::Scene*()> scene;  // null: the menu
    std::string folder = kSharedLooksFolder;
};

// Test names carry the screen's name; these keep gtest from printing the row's bytes.
inline void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }
inline void PrintTo(const DenseLook& look, std::ostream* os) { *os << look.name; }

class ScreenLooks : public AppFixture, public ::testing::WithParamInterface<Look> {
public:
    using AppFixture::driver;
    using AppFixture::layer;
    using AppFixture::restartApp;
    using AppFixture::runUntilScreen;
    using AppFixture::show;
    void showFor(eng::Scene* scene, double settleSeconds = 2.0) {
        ASSERT_TRUE(show(scene));
        driver().advance(settleSeconds);
    }
    // One exercise traced and saved, so the records screens have something to list.
    void saveOneExercise();
};

// The games' rows, as their folders registered them.
inline std::vector<Look>& gameLookRows() {
    static std::vector<Look> rows;
    return rows;
}
inline std::vector<DenseLook>& gameDenseLookRows() {
    static std::vector<DenseLook> rows;
    return rows;
}

// A game's rows, in its folder src/games/<game>/tests/looks/ beside their pictures:
//
//   const Look kRows[] = {
//       {"game1_fruit", [](ScreenLooks& t) { t.showFor(GameSence1::createScene(1, true)); }},
//   };
//   const DenseLook kDenseRows[] = {{"game1_fruit", [] { return GameSence1::createScene(1, true); }}};
//   const GameLooks kLooks("game1", kRows, kDenseRows);
struct GameLooks {
    GameLooks(const std::string& game, std::span<const Look> looks, std::span<const DenseLook> dense = {}) {
        const std::string folder = "src/games/" + game + "/tests/looks";
        for (const Look& look : looks) gameLookRows().push_back({look.name, look.open, folder});
        for (const DenseLook& look : dense) gameDenseLookRows().push_back({look.name, look.scene, folder});
    }
};

// Every row of each table, the shared ones first, then the games' by name.
const std::vector<Look>& allLooks();
const std::vector<DenseLook>& allDenseLooks();
