#include "platform/sdl/PaintOrder.h"

#include <array>
#include <bit>
#include <numeric>

namespace ac {

namespace {

// The float's bits as a whole number of the same order (negative below positive).
uint32_t OrderedBits(float f) {
    const uint32_t u = std::bit_cast<uint32_t>(f + 0.f);  // -0 and +0 alike
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

}  // namespace

void PaintOrder::Reset(size_t count) {
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0u);
}

void PaintOrder::StableSortBy(const std::vector<float>& keys) {
    const size_t n = order_.size();
    keyed_.resize(n);
    scratch_.resize(n);
    // The four bytes' counts in one pass over the keys: a pass moves the items but leaves each
    // byte's counts as they were.
    std::array<std::array<uint32_t, 257>, 4> start{};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t key = OrderedBits(keys[order_[i]]);
        keyed_[i] = {key, order_[i]};
        ++start[0][(key & 0xFFu) + 1];
        ++start[1][((key >> 8) & 0xFFu) + 1];
        ++start[2][((key >> 16) & 0xFFu) + 1];
        ++start[3][(key >> 24) + 1];
    }
    for (int pass = 0; pass < 4; ++pass) {
        std::array<uint32_t, 257>& first = start[static_cast<size_t>(pass)];
        const int shift = pass * 8;
        // A pass in which every key falls into one bucket changes nothing.
        bool one = false;
        for (size_t b = 1; b <= 256 && !one; ++b)
            one = first[b] == n;
        if (one)
            continue;
        for (size_t b = 1; b <= 256; ++b)
            first[b] += first[b - 1];
        for (const Keyed& k : keyed_)
            scratch_[first[(k.key >> shift) & 0xFFu]++] = k;
        keyed_.swap(scratch_);
    }
    for (size_t i = 0; i < n; ++i)
        order_[i] = keyed_[i].item;
}

}  // namespace ac
