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

TEST(PaintOrderTest, AFreshSortOrdersAsAResetAndAStableSortDo) {
    // Keys whose high bytes are all alike (the passes skipped), spread over every byte, with
    // ties and both zeros; then the same order object for fewer items, and for none.
    uint32_t h = 4242;
    std::vector<float> alike, spread;
    for (int i = 0; i < 3000; ++i) {
        h = h * 1664525u + 1013904223u;
        alike.push_back(-5.f - float(h >> 20) * 1e-3f);
        spread.push_back(i % 7 == 0 ? (i % 2 ? 0.f : -0.f)
                                    : float(int(h >> 4 & 0xFFFFF) - 500000) * 0.37f);
    }
    for (const std::vector<float>* keys : {&alike, &spread}) {
        PaintOrder stable;
        stable.Reset(keys->size());
        stable.StableSortBy(*keys);
        PaintOrder fresh;
        fresh.Reset(5);
        fresh.SortBy(*keys);
        EXPECT_EQ(fresh.order(), stable.order());
    }
    PaintOrder order;
    order.SortBy(spread);
    order.SortBy({2.f, -1.f, 2.f, 0.5f});
    EXPECT_EQ(order.order(), (std::vector<uint32_t>{1, 3, 0, 2}));
    order.SortBy({});
    EXPECT_TRUE(order.order().empty());
}

TEST(PaintOrderTest, LayersInRunsOrderAsTwoPassesDo) {
    // Shapes' faces in runs of one layer, a layer met again in later runs (-0 and +0 alike), keys
    // equal within and across runs: one ordering of the runs must give what the two passes give.
    std::vector<float> layer, depth;
    uint32_t h = 777;
    const float layers[] = {0.f, -0.f, 0.004f, 0.03f, 0.004f, -0.02f, 0.f};
    for (int run = 0; run < 120; ++run) {
        h = h * 1664525u + 1013904223u;
        const float l = layers[(h >> 16) % 7u];
        const int faces = 1 + static_cast<int>(h >> 8 & 31u);
        for (int f = 0; f < faces; ++f) {
            h = h * 1664525u + 1013904223u;
            layer.push_back(l);
            depth.push_back(float(int(h >> 20 & 63u) - 32) * 0.25f);
        }
    }
    PaintOrder twoPasses;
    twoPasses.Reset(layer.size());
    twoPasses.StableSortBy(depth);
    twoPasses.StableSortBy(layer);
    PaintOrder byRuns;
    byRuns.SortByLayerThenKey(layer, depth);
    EXPECT_EQ(byRuns.order(), twoPasses.order());

    // The same order object used again for fewer items forgets the longer list.
    const std::vector<float> fewLayers{0.5f, 0.5f, 0.1f}, fewKeys{2.f, 1.f, 3.f};
    byRuns.SortByLayerThenKey(fewLayers, fewKeys);
    EXPECT_EQ(byRuns.order(), (std::vector<uint32_t>{2, 1, 0}));
    byRuns.SortByLayerThenKey({}, {});
    EXPECT_TRUE(byRuns.order().empty());
}

TEST(PaintOrderTest, NothingToSort) {
    PaintOrder order;
    order.Reset(0);
    order.StableSortBy({});
    EXPECT_TRUE(order.order().empty());
}

}  // namespace
}  // namespace ac
