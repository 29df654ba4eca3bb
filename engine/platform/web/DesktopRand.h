// The C library's rand() as the desktop's (glibc's) computes it: an additive feedback
// generator over 31 words, seeded by a linear congruence. The browser's C library has
// a different one, and a step file must play the same there as on the desktop (the same
// praise voice, the same parent-gate digits for the same seed).
#pragma once
#include <cstdint>

namespace eng::web {

class DesktopRand {
public:
    explicit DesktopRand(unsigned seed = 1) { seed_(seed); }
    void seed_(unsigned seed) {
        int32_t word = int32_t(seed == 0 ? 1 : seed);
        state_[0] = word;
        for (int i = 1; i < kDegree; ++i) {
            // 16807 * word % (2^31 - 1) without overflow (Schrage's method)
            const int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            state_[i] = word;
        }
        front_ = kSeparation;
        rear_ = 0;
        for (int i = 0; i < 10 * kDegree; ++i) next();
    }
    int next() {
        const uint32_t value = uint32_t(state_[front_]) + uint32_t(state_[rear_]);
        state_[front_] = int32_t(value);
        front_ = (front_ + 1) % kDegree;
        rear_ = (rear_ + 1) % kDegree;
        return int(value >> 1);
    }

private:
    static constexpr int kDegree = 31, kSeparation = 3;
    int32_t state_[kDegree] = {};
    int front_ = kSeparation, rear_ = 0;
};

}  // namespace eng::web
