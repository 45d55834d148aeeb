#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ac {

// The order in which FieldRenderer paints its faces: a stable sort by one float key at a time
// (a radix sort, a few passes over the faces without comparisons), so that sorting by a second
// key and then by a first orders by the first, ties by the second, and remaining ties keep the
// order the faces were made in.
class PaintOrder {
public:
    // Starts over with the items 0 .. count - 1 in their own order.
    void Reset(size_t count);
    // Reorders the items by key, lowest first, keeping the order of equal keys; keys[i] is item
    // i's key.
    void StableSortBy(const std::vector<float>& keys);
    // Orders the items 0 .. n - 1 (n the keys' count) by key, equal keys by their own order:
    // what Reset(n) and StableSortBy(keys) give, without reading the items through the order.
    void SortBy(const std::vector<float>& keys);
    // Orders the items 0 .. n - 1 (n the keys' count) by layer, ties by key, remaining ties by
    // their own order: what Reset, StableSortBy(keys) and StableSortBy(layers) give, to the item.
    // Made for items that come in runs of one layer (a shape's faces lying at one height): the
    // runs are ordered by their layer, then each layer's items by key, which costs less than two
    // passes of the radix sort over every item when a layer holds a few shapes' faces.
    void SortByLayerThenKey(const std::vector<float>& layers, const std::vector<float>& keys);
    const std::vector<uint32_t>& order() const { return order_; }

private:
    struct Keyed {
        uint32_t key;
        uint32_t item;
    };
    using Counts = std::array<std::array<uint32_t, 257>, 4>;
    static void Count(Counts& start, uint32_t key);
    // The radix passes over keyed_ that move anything, the last one writing order_.
    void Passes(Counts& start);

    std::vector<uint32_t> order_;
    std::vector<Keyed> keyed_, scratch_;
    struct Run {
        uint32_t layer;  // the layer's bits, in their order
        uint32_t first, count;
    };
    std::vector<Run> runs_;
    std::vector<uint64_t> layerItems_;  // a layer's items: the key's bits above the item
};

}  // namespace ac
