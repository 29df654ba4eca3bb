// The destinations that cross folders, one function per screen that can be gone to from
// outside its own folder. A screen never includes a screen of another folder: it asks
// here for the scene, so a new screen is one more function here instead of an include
// in every screen before it. Inside one game's folder the game's files build its scenes
// themselves, and the game list opens each game through the game's own line
// (catalogue/Catalogue.h), so a game needs nothing here. Each function builds the
// destination's scene with the arguments given (null when it cannot be built); the
// caller replaces the running scene with it.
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

// A writing record, opened from the parent's page as from the writing practice.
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

// Scenes of single games, by name, for what opens one of them without going through the
// game list: the screen-look tests and the benchmarks. The app's own screens reach
// these through the games' lines and the games' own files, never through here.
// The first series, at a level, with the music flag of the game's `createScene`.
eng::Scene* game1(int level, bool restartMusic);
eng::Scene* game3(int level);
eng::Scene* game5(int level, bool restartMusic);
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
// The writing practice's tracing exercise.
eng::Scene* writing();

}  // namespace Routes
