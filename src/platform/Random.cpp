#include "platform/Random.h"

namespace ac {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0xda3e39cb94b95bdbULL;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 random bits onto the span without the bias of a modulo.
    uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32u;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::Range(float min, float max) {
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 lets both ends occur.
    float t = static_cast<float>(NextU32() >> 8u) / 16777215.f;
    return min + (max - min) * t;
}

}  // namespace ac
