#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/ObjectStorage.h"
#include "platform/Renderer.h"

namespace ac {
namespace {

using testing::EngineTest;

struct Small : Component {
    int value = 0;
};
struct Large : Component {
    double values[40] = {};
};

// Builds a tree like a food's model: parts with renderers, some with a larger component too.
GameObject& BuildTree(Engine& engine, int parts, int round) {
    GameObject& root = engine.CreateObject("tree");
    for (int i = 0; i < parts; ++i) {
        GameObject& part = engine.CreateObject("part", &root.transform());
        part.AddComponent<Renderer>().size = Vec3{static_cast<float>(i), 1.f, 1.f};
        part.AddComponent<Small>().value = round * 1000 + i;
        if (i % 3 == 0)
            part.AddComponent<Large>().values[39] = round + i;
    }
    return root;
}

// Each component reads what was written into it: storage handed on is never shared by two
// living things.
void ExpectIntact(const GameObject& root, int round) {
    int i = 0;
    for (Transform* t : root.transform().children()) {
        const GameObject& part = t->gameObject();
        ASSERT_NE(part.GetComponent<Renderer>(), nullptr);
        EXPECT_EQ(part.GetComponent<Renderer>()->size.x, static_cast<float>(i));
        EXPECT_EQ(part.GetComponent<Small>()->value, round * 1000 + i);
        if (i % 3 == 0) {
            EXPECT_EQ(part.GetComponent<Large>()->values[39], round + i);
        }
        ++i;
    }
}

// A food change: a whole model goes, the next one comes. After the first, the objects and
// components of every later model live in the storage of those destroyed before them.
TEST_F(EngineTest, DestroyedObjectsStorageIsHandedToTheNextOnes) {
    GameObject* tree = &BuildTree(engine, 120, 0);
    engine.Step();
    ExpectIntact(*tree, 0);
    // A second tree alive beside the first reaches the peak the rounds below stay under.
    GameObject* other = &BuildTree(engine, 120, 1);
    engine.Step();
    engine.Destroy(*other);
    engine.Step();
    const size_t afterPeak = ObjectStorage::heapBlocks();
    for (int round = 2; round < 8; ++round) {
        engine.Destroy(*tree);
        engine.Step();
        tree = &BuildTree(engine, 120, round);
        engine.Step();
        ExpectIntact(*tree, round);
        if (ObjectStorage::keepsBlocks()) {
            EXPECT_EQ(ObjectStorage::heapBlocks(), afterPeak) << "round " << round;
        }
    }
}

// Sizes beyond the classes are the heap's; blocks of every class are aligned as the heap's are.
TEST(ObjectStorageBlocks, EveryClassAlignedAndLargeSizesFromTheHeap) {
    std::vector<std::pair<void*, size_t>> blocks;
    for (size_t bytes = 1; bytes <= 1100; bytes += 37)
        blocks.emplace_back(ObjectStorage::Allocate(bytes), bytes);
    for (auto& [p, bytes] : blocks) {
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << bytes;
        std::memset(p, 0xab, bytes);
    }
    const size_t before = ObjectStorage::heapBlocks();
    for (auto& [p, bytes] : blocks)
        ObjectStorage::Free(p, bytes);
    // Taken again in the same sizes: the freed ones come back, nothing new is asked.
    for (auto& [p, bytes] : blocks)
        p = ObjectStorage::Allocate(bytes);
    EXPECT_EQ(ObjectStorage::heapBlocks(), before);
    for (auto& [p, bytes] : blocks)
        ObjectStorage::Free(p, bytes);
}

}  // namespace
}  // namespace ac
