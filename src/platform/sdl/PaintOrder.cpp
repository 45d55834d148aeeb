#include "platform/sdl/PaintOrder.h"

#include <algorithm>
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
    Counts start{};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t key = OrderedBits(keys[order_[i]]);
        keyed_[i] = {key, order_[i]};
        Count(start, key);
    }
    Passes(start);
}

void PaintOrder::SortBy(const std::vector<float>& keys) {
    const size_t n = keys.size();
    order_.resize(n);
    keyed_.resize(n);
    scratch_.resize(n);
    Counts start{};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t key = OrderedBits(keys[i]);
        keyed_[i] = {key, static_cast<uint32_t>(i)};
        Count(start, key);
    }
    Passes(start);
}

void PaintOrder::Count(Counts& start, uint32_t key) {
    ++start[0][(key & 0xFFu) + 1];
    ++start[1][((key >> 8) & 0xFFu) + 1];
    ++start[2][((key >> 16) & 0xFFu) + 1];
    ++start[3][(key >> 24) + 1];
}

void PaintOrder::Passes(Counts& start) {
    const size_t n = keyed_.size();
    // A pass in which every key falls into one bucket changes nothing.
    int passes[4];
    int count = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const std::array<uint32_t, 257>& first = start[static_cast<size_t>(pass)];
        bool one = false;
        for (size_t b = 1; b <= 256 && !one; ++b)
            one = first[b] == n;
        if (!one)
            passes[count++] = pass;
    }
    for (int p = 0; p < count; ++p) {
        std::array<uint32_t, 257>& first = start[static_cast<size_t>(passes[p])];
        const int shift = passes[p] * 8;
        for (size_t b = 1; b <= 256; ++b)
            first[b] += first[b - 1];
        if (p + 1 < count) {
            for (const Keyed& k : keyed_)
                scratch_[first[(k.key >> shift) & 0xFFu]++] = k;
            keyed_.swap(scratch_);
        } else {
            // The last pass puts the items straight into their order.
            for (const Keyed& k : keyed_)
                order_[first[(k.key >> shift) & 0xFFu]++] = k.item;
            return;
        }
    }
    for (size_t i = 0; i < n; ++i)
        order_[i] = keyed_[i].item;
}

void PaintOrder::SortByLayerThenKey(const std::vector<float>& layers,
                                    const std::vector<float>& keys) {
    const size_t n = keys.size();
    order_.resize(n);
    // The runs of one layer in the items' order, then ordered by layer (the runs of one layer in
    // any order: their items are ordered below).
    runs_.clear();
    for (size_t i = 0; i < n;) {
        const uint32_t layer = OrderedBits(layers[i]);
        size_t end = i + 1;
        while (end < n && OrderedBits(layers[end]) == layer)
            ++end;
        runs_.push_back({layer, static_cast<uint32_t>(i), static_cast<uint32_t>(end - i)});
        i = end;
    }
    std::sort(runs_.begin(), runs_.end(),
              [](const Run& a, const Run& b) { return a.layer < b.layer; });
    // Each layer's items by key, equal keys by item: the key's ordered bits above the item's
    // number make every entry distinct, so any sort gives the stable order.
    size_t out = 0;
    for (size_t r = 0; r < runs_.size();) {
        layerItems_.clear();
        const uint32_t layer = runs_[r].layer;
        for (; r < runs_.size() && runs_[r].layer == layer; ++r) {
            for (uint32_t i = runs_[r].first; i < runs_[r].first + runs_[r].count; ++i)
                layerItems_.push_back(uint64_t{OrderedBits(keys[i])} << 32 | i);
        }
        std::sort(layerItems_.begin(), layerItems_.end());
        for (const uint64_t entry : layerItems_)
            order_[out++] = static_cast<uint32_t>(entry);
    }
}

}  // namespace ac
