#pragma once

#include <cstdint>

namespace ac {

// Scatters the bits of a small number over the whole word, so that neighbouring inputs (cells,
// particle births) give unrelated outputs: the drawing code's stable "random" per thing drawn,
// the same on every run and every frame. The finaliser of a well-known integer hash
// ("lowbias32"); not for anything that must resist an attacker.
[[nodiscard]] constexpr uint32_t MixHash(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

}  // namespace ac
