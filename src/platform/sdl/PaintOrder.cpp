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
    for (size_t i = 0; i < n; ++i)
        keyed_[i] = {OrderedBits(keys[order_[i]]), order_[i]};
    for (int shift = 0; shift < 32; shift += 8) {
        std::array<uint32_t, 257> start{};
        for (const Keyed& k : keyed_)
            ++start[((k.key >> shift) & 0xFFu) + 1];
        // A pass in which every key falls into one bucket changes nothing.
        bool one = false;
        for (size_t b = 1; b <= 256 && !one; ++b)
            one = start[b] == n;
        if (one)
            continue;
        for (size_t b = 1; b <= 256; ++b)
            start[b] += start[b - 1];
        for (const Keyed& k : keyed_)
            scratch_[start[(k.key >> shift) & 0xFFu]++] = k;
        keyed_.swap(scratch_);
    }
    for (size_t i = 0; i < n; ++i)
        order_[i] = keyed_[i].item;
}

}  // namespace ac
