#pragma once

#include <cstdint>

namespace ac {

// The one seeded source of random numbers of a game run (a PCG32 generator), so that a headless
// run with the same seed replays exactly, on every platform.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Whole number from min to maxExclusive - 1; min when the range is empty.
    int Range(int min, int maxExclusive);
    // Real number from min to max, both included.
    float Range(float min, float max);
    // Real number in [0, 1].
    float value() { return Range(0.f, 1.f); }
    // Passes over the next n draws without making them: whatever is drawn afterwards is what
    // would have come after those n draws. n steps of the state (times the multiplier, plus the
    // increment) come to one: the state times multiplier^n, plus the increment times the sum of
    // the multiplier's powers below n (all modulo 2^64, so exactly). Neither factor depends on
    // the state, so for a known n they are worked out when the program is built.
    void Discard(unsigned n) {
        uint64_t multiplier = 1;
        uint64_t powers = 0;
        for (; n > 0; --n) {
            powers += multiplier;
            multiplier *= kMultiplier;
        }
        state_ = state_ * multiplier + inc_ * powers;
    }

private:
    static constexpr uint64_t kMultiplier = 6364136223846793005ULL;

    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace ac
