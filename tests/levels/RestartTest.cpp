// A new launch inside the same process sees every class-wide value of the screens at its
// process-start value, as a new process would.
#include <gtest/gtest.h>

#include "catalogue/GateSence.h"
#include "common/GameUtil.h"
#include "common/SceneStatics.h"
#include "games/game10/GameSence10RecordDetail.h"
#include "games/game3/GameSence3.h"
#include "games/game5/GameSence5.h"
#include "games/game9/GameSence9.h"
#include "menu/MenuSence.h"
#include "tests/support/AppFixture.h"

class Restart : public AppFixture {};

TEST_F(Restart, PutsTheScreensStaticsBackToTheirStartValues) {
    startToMenu();
    GameSence5::id = 3;
    GameSence5::isChangeMusic = false;
    GameSence3::id = 2;
    GameSence9::isChangeMusic = false;
    GateSence::itemNo = 7;
    GameSence10RecordDetail::recordId = 12;
    MenuSence::baseModeConfirmShowdCount = 1;
    GameUtil::gateShowTime = 4;
    GameUtil::isSoundOpen = false;
    GameUtil::fcmMinute = 20;

    restartApp(false);
    EXPECT_EQ(GameSence5::id, 1);
    EXPECT_TRUE(GameSence5::isChangeMusic);
    EXPECT_EQ(GameSence3::id, 1);
    EXPECT_TRUE(GameSence9::isChangeMusic);
    EXPECT_EQ(GateSence::itemNo, 1);
    EXPECT_EQ(GameSence10RecordDetail::recordId, 1);
    EXPECT_EQ(MenuSence::baseModeConfirmShowdCount, 0);
    EXPECT_EQ(GameUtil::gateShowTime, 0);
    EXPECT_TRUE(GameUtil::isSoundOpen);
    EXPECT_EQ(GameUtil::fcmMinute, 60);
}

// A value registered where it is defined is reset with the others; its definition keeps
// the start value.
namespace {
int laterStatic = SceneStatics::keep(laterStatic, 5);
}

TEST_F(Restart, AValueRegisteredAtItsDefinitionIsResetToo) {
    startToMenu();
    EXPECT_EQ(laterStatic, 5);
    laterStatic = 9;
    restartApp(false);
    EXPECT_EQ(laterStatic, 5);
}
