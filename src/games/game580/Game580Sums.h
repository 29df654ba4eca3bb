// The 45 sums a + b with 1 <= a <= b <= 9, numbered by b, then a: 1 is 1 + 1,
// 2 is 1 + 2, 3 is 2 + 2, ..., 45 is 9 + 9.
#pragma once

namespace game580 {
constexpr int kSumCount = 45;
// The pair of sum `number`; false, with a and b left as they were, outside 1..45.
bool sumPair(int number, int& a, int& b);
// A sum number as the list and the story accept it: outside 1..45 (a damaged store)
// it is the first sum.
inline int validSum(int number) { return number >= 1 && number <= kSumCount ? number : 1; }
}  // namespace game580
