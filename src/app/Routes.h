// The destinations of the screens, one function per screen that can be gone to. A
// screen never includes the screen it leads to: it asks here for the scene, so a new
// screen is one more function here instead of an include in every screen before it.
// Each function builds the destination's scene with the arguments given (null when it
// cannot be built); the caller replaces the running scene with it.
#pragma once
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace Routes {

// Start-up and menu.
eng::Scene* loading();
eng::Scene* menu();
// Files the loading screen decodes ahead for the menu (see MenuSence::ownPictures).
std::vector<std::string> menuPictures();
eng::Scene* playTimeSettings();
// The parent's page (reached from the play-time settings, so behind the parent gate).
eng::Scene* parentReport();

// The game list, centred on `entry` (1-based), or on the entry stored as chosen last.
eng::Scene* gameList(int entry);
eng::Scene* gameList();

// The first series, at a level, with the music flag of the game's `createScene`.
eng::Scene* game1(int level, bool restartMusic);
eng::Scene* game2(int level, bool restartMusic);
eng::Scene* game3(int level);
eng::Scene* game4(int level, bool restartMusic);
eng::Scene* game5(int level, bool restartMusic);
eng::Scene* game6(int level, bool restartMusic);
eng::Scene* game7(int level, bool restartMusic);
eng::Scene* game8(int level, bool restartMusic);
eng::Scene* game9(int level, bool restartMusic);

// The paged level lists of the second series, at a page, with the music flag.
eng::Scene* game302Levels(int page, bool restartMusic);
eng::Scene* game580Levels(int page, bool restartMusic);
eng::Scene* game552Levels(int page, bool restartMusic);
eng::Scene* game663Levels(int page, bool restartMusic);
// The platformer's level list, centred on a level.
eng::Scene* game410Levels(int item);

// The second series' screens.
eng::Scene* game302(int level);
eng::Scene* game663(int level);
eng::Scene* vocabulary(int item, bool autoPlay);
eng::Scene* game552(int pictureId);
eng::Scene* game410(int level);
// The number games of the 580 family, each with the selection entry that opened it.
eng::Scene* game580Board(int entry);
eng::Scene* game580Quiz(int entry, bool askPlay);
eng::Scene* game580SumList(int entry, int sumToCentre);
eng::Scene* game580Story(int entry, int sum);
eng::Scene* game580SmallestFirst(int entry);
eng::Scene* game580LargestFirst(int entry);
eng::Scene* game580Tapping(int entry);
eng::Scene* game580Judging(int entry);

// Writing practice.
eng::Scene* writingHub();
eng::Scene* writing();
eng::Scene* records();
eng::Scene* recordDetail(int recordId);

// The personal centre and its forms.
eng::Scene* personalCentre();
eng::Scene* commentForm();
eng::Scene* complaintForm();
eng::Scene* accountDeletion();
eng::Scene* correctionHub();
eng::Scene* commentCorrection();
eng::Scene* complaintCorrection();
eng::Scene* collectedInfo();
eng::Scene* consentWithdrawal();

}  // namespace Routes
