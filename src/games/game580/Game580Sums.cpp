/*
 * Finds the pair by counting through the sums in their order until the wanted number is reached: 4
 * gives a = 1, b = 3.
 */
#include "games/game580/Game580Sums.h"

namespace game580 {
bool sumPair(int number, int& a, int& b) {
    if (number < 1 || number > kSumCount) return false;
    int n = 0;
    for (int second = 1; second <= 9; ++second)
        for (int first = 1; first <= second; ++first)
            if (++n == number) {
                a = first;
                b = second;
                return true;
            }
    return false;
}
}  // namespace game580
