// The one file outside the games' folders that includes the concrete screens.
#include "app/Routes.h"

#include "app/LoadingSence.h"
#include "catalogue/GateSence.h"
#include "common/LevelProgress.h"
#include "games/game10/GameSence10RecordDetail.h"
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

// The search paths and text table must be set before this call, because the loading screen reads
// its label text while it is being built.
Scene* loading() { return LoadingSence::createScene(); }
Scene* menu() { return MenuSence::createScene(); }
// Returns file names only and builds no scene, so the loading screen can ask for them long before
// it calls `menu`.
std::vector<std::string> menuPictures() { return MenuSence::ownPictures(); }
Scene* playTimeSettings() { return FangChenMiSetSence::createScene(); }
Scene* parentReport() { return ParentReportSence::createScene(); }

// An entry outside the list is accepted here; the list then centres its first picture.
Scene* gameList(int entry) { return GateSence::createScene(entry); }
// Reads the store on every call: after the third picture was chosen, the saved item is 3 and the
// list opens centred on it.
Scene* gameList() { return GateSence::createScene(LevelProgress::savedItem()); }

Scene* recordDetail(int recordId) { return GameSence10RecordDetail::createScene(recordId); }

Scene* personalCentre() { return MySence::createScene(); }
Scene* commentForm() { return CommentSence::createScene(); }
Scene* complaintForm() { return JubaoSence::createScene(); }
Scene* accountDeletion() { return DelAccountSence::createScene(); }
Scene* correctionHub() { return XinXiGengZhengSence::createScene(); }
// The two correction forms differ only by class name here: this one corrects comments, the Tsjb
// one below complaints.
Scene* commentCorrection() { return AccountUpdateSence::createScene(); }
Scene* complaintCorrection() { return AccountUpdateTsjbSence::createScene(); }
Scene* collectedInfo() { return MyCollectInfoSence::createScene(); }
Scene* consentWithdrawal() { return CheHuiYszcSence::createScene(); }

}  // namespace Routes
