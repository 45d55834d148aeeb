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

// Folds one 32-bit word into a running digest (the step of the well-known FNV-1a hash, a word at
// a time): enough to tell one frame's drawing from another's without keeping either; not for
// anything that must resist an attacker.
[[nodiscard]] constexpr uint64_t DigestWord(uint64_t digest, uint32_t word) {
    return (digest ^ word) * 0x100000001B3ull;
}

}  // namespace ac
