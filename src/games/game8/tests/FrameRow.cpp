// The hamster holes play the frame's levels but are won against the clock, one hamster
// every one and a half seconds: no row of the frame tests; their own tests play the
// levels through to the result.
#include "tests/games_frame/FrameTestSupport.h"

namespace {

const FrameRow kRow(FrameGameWithoutRow{8,
                                        "HamsterHoles.ReachingTheTargetWinsTheLevel, "
                                        "HamsterHoles.TheLastLevelEndsInTheResultDialog"});

}  // namespace
