// A screen's reduced picture against its stored reference, the one rule for every set of
// screen looks: with PLUMTALLY_UPDATE_SCREENSHOTS set, a reference that fails (or is
// missing) is written again and any other keeps its bytes; otherwise a failure leaves the
// picture and a map of the changes in screen-looks/ beside the build.
#pragma once
#include <string>

#include "ScreenImage.h"

bool updatingReferences();

// "" when the picture matches (or the reference was refreshed); else why not, in a line.
// `shownAs` names the files of a failure (NAME.actual.png, NAME.diff.png).
std::string checkAgainstReference(const ScreenImage& now, const std::string& referencePath, int channelTolerance,
                                  int changedPixelBudget, const std::string& shownAs);
