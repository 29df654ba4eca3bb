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

}  // namespace Routes
