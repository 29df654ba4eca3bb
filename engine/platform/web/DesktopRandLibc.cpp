// rand() and srand() of this program are the desktop's (see DesktopRand.h); these take
// the place of the browser C library's own.
#include <cstdlib>

#include "engine/platform/web/DesktopRand.h"

namespace {
eng::web::DesktopRand g_rand;
}  // namespace

extern "C" {
void srand(unsigned seed) { g_rand.seed_(seed); }
int rand(void) { return g_rand.next(); }
}
