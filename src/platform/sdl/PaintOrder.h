#pragma once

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
    const std::vector<uint32_t>& order() const { return order_; }

private:
    struct Keyed {
        uint32_t key;
        uint32_t item;
    };
    std::vector<uint32_t> order_;
    std::vector<Keyed> keyed_, scratch_;
};

}  // namespace ac
