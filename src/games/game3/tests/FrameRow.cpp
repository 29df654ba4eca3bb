// The bubble chase plays the frame's levels but has no row of the frame tests: its hero
// follows a held finger through a physics world, and each of its builds restarts its
// music, which the frame table's rules on the music do not allow for.
#include "tests/games_frame/FrameTestSupport.h"

namespace {

const FrameRow kRow(FrameGameWithoutRow{3, "BubbleChase.EatingInOrderPlaysBothLevelsToTheResult"});

}  // namespace
