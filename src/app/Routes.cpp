// The one file outside the games' folders that includes the concrete screens.
#include "app/Routes.h"

#include "common/LevelProgress.h"
#include "app/LoadingSence.h"
#include "catalogue/GateSence.h"
#include "games/game1/GameSence1.h"
#include "games/game10/GameSence10RecordDetail.h"
#include "games/game10/GameSence10Write.h"
#include "games/game3/GameSence3.h"
#include "games/game302/Game302GateSence.h"
#include "games/game302/GameSence302.h"
#include "games/game410/Game410GateSence.h"
#include "games/game410/GameSence410.h"
#include "games/game5/GameSence5.h"
#include "games/game525/Game525GateSence.h"
#include "games/game552/Game552GateSence.h"
#include "games/game552/GameSence552.h"
#include "games/game580/Game580GateSence.h"
#include "games/game580/GameSence580.h"
#include "games/game580/GameSence580_2.h"
#include "games/game580/GameSence580_3.h"
#include "games/game580/GameSence580_3_gate.h"
#include "games/game580/GameSence580_4_1.h"
#include "games/game580/GameSence580_4_2.h"
#include "games/game580/GameSence580_5.h"
#include "games/game580/GameSence580_6.h"
#include "games/game663/Game663GameSence.h"
#include "games/game663/Game663GateSence.h"
#include "games/game7/GameSence7.h"
#include "games/game8/GameSence8.h"
#include "games/game9/GameSence9.h"
#include "menu/FangChenMiSetSence.h"
#include "menu/MenuSence.h"
#include "personal/AccountUpdateSence.h"
#include "personal/AccountUpdateTsjbSence.h"
#include "personal/CheHuiYszcSence.h"
#include "personal/CommentSence.h"
#include "personal/DelAccountSence.h"
#include "personal/JubaoSence.h"
#include "personal/MyCollectInfoSence.h"
#include "personal/MySence.h"
#include "personal/XinXiGengZhengSence.h"
#include "report/ParentReportSence.h"

using eng::Scene;

namespace Routes {

Scene* loading() { return LoadingSence::createScene(); }
Scene* menu() { return MenuSence::createScene(); }
std::vector<std::string> menuPictures() { return MenuSence::ownPictures(); }
Scene* playTimeSettings() { return FangChenMiSetSence::createScene(); }
Scene* parentReport() { return ParentReportSence::createScene(); }

Scene* gameList(int entry) { return GateSence::createScene(entry); }
Scene* gameList() { return GateSence::createScene(LevelProgress::savedItem()); }

Scene* recordDetail(int recordId) { return GameSence10RecordDetail::createScene(recordId); }

Scene* personalCentre() { return MySence::createScene(); }
Scene* commentForm() { return CommentSence::createScene(); }
Scene* complaintForm() { return JubaoSence::createScene(); }
Scene* accountDeletion() { return DelAccountSence::createScene(); }
Scene* correctionHub() { return XinXiGengZhengSence::createScene(); }
Scene* commentCorrection() { return AccountUpdateSence::createScene(); }
Scene* complaintCorrection() { return AccountUpdateTsjbSence::createScene(); }
Scene* collectedInfo() { return MyCollectInfoSence::createScene(); }
Scene* consentWithdrawal() { return CheHuiYszcSence::createScene(); }

Scene* game1(int level, bool restartMusic) { return GameSence1::createScene(level, restartMusic); }
Scene* game3(int level) { return GameSence3::createScene(level); }
Scene* game5(int level, bool restartMusic) { return GameSence5::createScene(level, restartMusic); }
Scene* game7(int level, bool restartMusic) { return GameSence7::createScene(level, restartMusic); }
Scene* game8(int level, bool restartMusic) { return GameSence8::createScene(level, restartMusic); }
Scene* game9(int level, bool restartMusic) { return GameSence9::createScene(level, restartMusic); }

Scene* game302Levels(int page, bool restartMusic) { return Game302GateSence::createScene(page, restartMusic); }
Scene* game580Levels(int page, bool restartMusic) { return Game580GateSence::createScene(page, restartMusic); }
Scene* game552Levels(int page, bool restartMusic) { return Game552GateSence::createScene(page, restartMusic); }
Scene* game663Levels(int page, bool restartMusic) { return Game663GateSence::createScene(page, restartMusic); }
Scene* game410Levels(int item) { return Game410GateSence::createScene(item); }

Scene* game302(int level) { return GameSence302::createScene(level); }
Scene* game663(int level) { return Game663GameSence::createScene(level); }
Scene* vocabulary(int item, bool autoPlay) { return Game525GateSence::createScene(item, autoPlay); }
Scene* game552(int pictureId) { return GameSence552::createScene(pictureId); }
Scene* game410(int level) { return GameSence410::createScene(level); }
Scene* game580Board(int entry) { return GameSence580::createScene(entry); }
Scene* game580Quiz(int entry, bool askPlay) { return GameSence580_2::createScene(entry, askPlay); }
Scene* game580SumList(int entry, int sumToCentre) { return GameSence580_3_gate::createScene(entry, sumToCentre); }
Scene* game580Story(int entry, int sum) { return GameSence580_3::createScene(entry, sum); }
Scene* game580SmallestFirst(int entry) { return GameSence580_4_1::createScene(entry); }
Scene* game580LargestFirst(int entry) { return GameSence580_4_2::createScene(entry); }
Scene* game580Tapping(int entry) { return GameSence580_5::createScene(entry); }
Scene* game580Judging(int entry) { return GameSence580_6::createScene(entry); }

Scene* writing() { return GameSence10Write::createScene(); }

}  // namespace Routes
