// The coin maze plays the frame's levels but is won by holding the arrows along a route,
// not by taps: no row of the frame tests; its own tests play every map to its end.
#include "tests/games_frame/FrameTestSupport.h"

namespace {

const FrameRow kRow(FrameGameWithoutRow{7, "CoinMaze.EveryShippedMapIsPlayedToItsEnd"});

}  // namespace
