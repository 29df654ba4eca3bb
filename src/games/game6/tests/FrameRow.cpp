// The ring towers play the frame's levels but are won by dragging rings, not by taps:
// no row of the frame tests; their own tests play the levels through to the result.
#include "tests/games_frame/FrameTestSupport.h"

namespace {

const FrameRow kRow(FrameGameWithoutRow{6,
                                        "RingTowers.AllRingsOnTheMiddleTowerDoNotWinTheRightTowerDoes, "
                                        "RingTowers.SolvingTheLastLevelShowsTheResultOnceAndRetryStartsAgain"});

}  // namespace
