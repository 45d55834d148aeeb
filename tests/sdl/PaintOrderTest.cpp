// The painting order is the order a stable comparison sort gives: by key, equal keys as made.
#include "platform/sdl/PaintOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace ac {
namespace {

TEST(PaintOrderTest, SortsByKeyAndKeepsTheOrderOfEqualKeys) {
    PaintOrder order;
    order.Reset(7);
    order.StableSortBy({3.5f, -1.f, 0.f, -0.f, 3.5f, -1e9f, 1e-7f});
    EXPECT_EQ(order.order(), (std::vector<uint32_t>{5, 1, 2, 3, 6, 0, 4}));
}

TEST(PaintOrderTest, TwoPassesOrderByTheSecondKeyFirstAsASortOnBothWould) {
    // Layers of a few values, depths spread widely: the cases where the fast pass skipping
    // matters (equal high bytes) and where it does not.
    std::vector<float> layer, depth;
    uint32_t h = 12345;
    for (int i = 0; i < 2000; ++i) {
        h = h * 1664525u + 1013904223u;
        layer.push_back(float(h >> 30) * 0.01f);
        depth.push_back(float(int(h >> 8 & 0xFFFF) - 30000) * (i % 3 ? 0.001f : 10.f));
    }
    PaintOrder order;
    order.Reset(layer.size());
    order.StableSortBy(depth);
    order.StableSortBy(layer);

    std::vector<uint32_t> want(layer.size());
    std::iota(want.begin(), want.end(), 0u);
    std::sort(want.begin(), want.end(), [&](uint32_t a, uint32_t b) {
        if (layer[a] != layer[b])
            return layer[a] < layer[b];
        if (depth[a] != depth[b])
            return depth[a] < depth[b];
        return a < b;
    });
    EXPECT_EQ(order.order(), want);
}

TEST(PaintOrderTest, NothingToSort) {
    PaintOrder order;
    order.Reset(0);
    order.StableSortBy({});
    EXPECT_TRUE(order.order().empty());
}

}  // namespace
}  // namespace ac
