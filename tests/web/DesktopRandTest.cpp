// The browser build's rand() must give the desktop's sequence, seed for seed, or the same
// step file plays differently in the page (another praise voice, other gate digits).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/web/DesktopRand.h"

TEST(DesktopRand, GivesTheDesktopSequenceForEverySeed) {
    for (unsigned seed : {0u, 1u, 2u, 42u, 1767225600u, 2147483647u, 2147483648u, 4294967295u}) {
        std::srand(seed);
        eng::web::DesktopRand ours(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.next(), std::rand()) << "seed " << seed << ", call " << i;
    }
}

TEST(DesktopRand, ReseedingStartsTheSequenceAgain) {
    eng::web::DesktopRand r(7);
    const int first = r.next();
    r.next();
    r.seed_(7);
    EXPECT_EQ(r.next(), first);
}
