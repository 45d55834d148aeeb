// Which faces of neighbouring boxes lie against each other, and what the field shows once they
// are skipped: the same picture, the food's seams aside, with far fewer faces.
#include "platform/sdl/HiddenBoxFaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/FieldRenderer.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

HiddenBoxFaces::Box Cube(Vec3 centre, float size) {
    const float h = size * 0.5f;
    return {centre, {Vec3(h, 0.f, 0.f), Vec3(0.f, h, 0.f), Vec3(0.f, 0.f, h)}};
}
constexpr uint8_t kPlusX = 1u << 1, kMinusX = 1u << 0, kPlusY = 1u << 3;

TEST(HiddenBoxFacesTest, MarksOnlyFacesThatANeighbourCoversAcrossAThinSeam) {
    const float turn = std::sqrt(0.5f);
    const struct Case {
        const char* what;
        HiddenBoxFaces::Box neighbour;
        uint8_t first, second;  // the covered sides of the box at the origin and of the neighbour
    } cases[] = {
        {"touching", Cube({1.f, 0.f, 0.f}, 1.f), kPlusX, kMinusX},
        {"a food's seam", Cube({1.084f, 0.f, 0.f}, 1.f), kPlusX, kMinusX},
        {"a seam wider than a tenth", Cube({1.15f, 0.f, 0.f}, 1.f), 0, 0},
        {"overlapping", Cube({0.5f, 0.f, 0.f}, 1.f), 0, 0},
        {"above", Cube({0.f, 1.05f, 0.f}, 1.f), kPlusY, 1u << 2},
        {"offset sideways", Cube({1.f, 0.3f, 0.f}, 1.f), 0, 0},
        // A larger neighbour covers the smaller face, not the other way round.
        {"larger", Cube({1.5f, 0.f, 0.f}, 2.f), kPlusX, 0},
        {"turned",
         {{1.f, 0.f, 0.f},
          {Vec3(turn, 0.f, turn) * 0.5f, Vec3(0.f, 0.5f, 0.f), Vec3(-turn, 0.f, turn) * 0.5f}},
         0,
         0},
    };
    HiddenBoxFaces hidden;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hidden.Find({Cube({0.f, 0.f, 0.f}, 1.f), c.neighbour});
        ASSERT_EQ(hidden.masks().size(), 2u);
        EXPECT_EQ(hidden.masks()[0], c.first);
        EXPECT_EQ(hidden.masks()[1], c.second);
    }
}

TEST(HiddenBoxFacesTest, AVoxelInsideABlockHasEveryFaceCoveredAndTheCornersThree) {
    std::vector<HiddenBoxFaces::Box> block;
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            for (int z = 0; z < 3; ++z)
                block.push_back(Cube(Vec3(float(x), float(y), float(z)) * 0.272f, 0.251f));
        }
    }
    HiddenBoxFaces hidden;
    hidden.Find(block);
    auto sides = [](uint8_t m) { return __builtin_popcount(m); };
    EXPECT_EQ(hidden.masks()[13], 0x3F) << "the middle one";
    EXPECT_EQ(sides(hidden.masks()[0]), 3) << "a corner";
    EXPECT_EQ(sides(hidden.masks()[1]), 4) << "an edge";
}

// Many small boxes and a few wide blocks, as a food's voxels stand among the ants' feelers: the
// small boxes are covered by a wide one beside them, whichever comes first along x, and by each
// other, however far the widest block reaches.
TEST(HiddenBoxFacesTest, WideBlocksAmongManySmallBoxesCoverAndAreCoveredAsNeighbours) {
    std::vector<HiddenBoxFaces::Box> boxes;
    // A wide slab, its top at y = 0, with a row of 26 small cubes lying on it.
    constexpr int kRow = 26;
    boxes.push_back(
        {{0.f, -0.25f, 0.f}, {Vec3(3.f, 0.f, 0.f), Vec3(0.f, 0.25f, 0.f), Vec3(0.f, 0.f, 0.5f)}});
    for (int i = 0; i < kRow; ++i)
        boxes.push_back(Cube({-2.5f + 0.2f * float(i), 0.1f, 0.f}, 0.2f));
    // Far off along x: a small cube against the negative side of a wide block standing after it,
    // and another against the positive side of a wide block before it.
    boxes.push_back(Cube({9.9f, 0.f, 0.f}, 0.2f));
    boxes.push_back(
        {{11.f, 0.f, 0.f}, {Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f)}});
    boxes.push_back(
        {{-12.f, 0.f, 0.f}, {Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f)}});
    boxes.push_back(Cube({-10.9f, 0.f, 0.f}, 0.2f));
    HiddenBoxFaces hidden;
    hidden.Find(boxes);
    ASSERT_EQ(hidden.masks().size(), boxes.size());
    constexpr uint8_t kMinusY = 1u << 2;
    EXPECT_EQ(hidden.masks()[0], 0) << "no small cube covers the slab's whole top";
    for (int i = 1; i <= kRow; ++i) {
        SCOPED_TRACE(i);
        const uint8_t sides = (i > 1 ? kMinusX : 0) | (i < kRow ? kPlusX : 0);
        EXPECT_EQ(hidden.masks()[static_cast<size_t>(i)], kMinusY | sides);
    }
    EXPECT_EQ(hidden.masks()[kRow + 1], kPlusX) << "the cube before the wide block";
    EXPECT_EQ(hidden.masks()[kRow + 2], 0);
    EXPECT_EQ(hidden.masks()[kRow + 3], 0);
    EXPECT_EQ(hidden.masks()[kRow + 4], kMinusX) << "the cube after the wide block";
}

// A food's block with voxels missing here and there, given in a shuffled order, and beside it
// copies of the block's voxels at the same places along x but far off along y or z, where the
// window along x takes in many boxes that lie nowhere near: each voxel's face is covered exactly
// when the voxel next to it on that side is there.
TEST(HiddenBoxFacesTest, AmongManyBoxesAtTheSameXOnlyTrueNeighboursCover) {
    constexpr int kX = 7, kY = 5, kZ = 4;
    constexpr float kStep = 0.272f, kSize = 0.251f;
    uint32_t h = 2024;
    auto next = [&h] {
        h = h * 1664525u + 1013904223u;
        return h >> 8;
    };
    bool present[kX][kY][kZ];
    std::vector<HiddenBoxFaces::Box> boxes;
    std::vector<int> cells;  // per box, its cell x * kY * kZ + y * kZ + z, or -1 for a far copy
    for (int x = 0; x < kX; ++x) {
        for (int y = 0; y < kY; ++y) {
            for (int z = 0; z < kZ; ++z) {
                present[x][y][z] = next() % 10u >= 3u;
                if (!present[x][y][z])
                    continue;
                const Vec3 at = Vec3(float(x), float(y), float(z)) * kStep;
                boxes.push_back(Cube(at, kSize));
                cells.push_back((x * kY + y) * kZ + z);
                // Far copies: as far along x, well apart along y or z from the block and from
                // each other.
                const float far = 3.f + 3.f * float(cells.size());
                boxes.push_back(Cube(at + Vec3(0.f, far, 0.f), kSize));
                cells.push_back(-1);
                boxes.push_back(Cube(at + Vec3(0.f, 0.f, -far), kSize));
                cells.push_back(-1);
            }
        }
    }
    // Shuffled: the order boxes are given in tells nothing.
    for (size_t i = boxes.size() - 1; i > 0; --i) {
        const size_t j = next() % (i + 1);
        std::swap(boxes[i], boxes[j]);
        std::swap(cells[i], cells[j]);
    }
    HiddenBoxFaces hidden;
    hidden.Find(boxes);
    ASSERT_EQ(hidden.masks().size(), boxes.size());
    auto has = [&present](int x, int y, int z) {
        return x >= 0 && x < kX && y >= 0 && y < kY && z >= 0 && z < kZ && present[x][y][z];
    };
    int covered = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        if (cells[i] < 0) {
            EXPECT_EQ(hidden.masks()[i], 0) << "a far copy";
            continue;
        }
        const int x = cells[i] / (kY * kZ), y = cells[i] / kZ % kY, z = cells[i] % kZ;
        const uint8_t want = (has(x - 1, y, z) ? 1u : 0u) | (has(x + 1, y, z) ? 2u : 0u) |
                             (has(x, y - 1, z) ? 4u : 0u) | (has(x, y + 1, z) ? 8u : 0u) |
                             (has(x, y, z - 1) ? 16u : 0u) | (has(x, y, z + 1) ? 32u : 0u);
        EXPECT_EQ(hidden.masks()[i], want) << "the voxel at " << x << ", " << y << ", " << z;
        covered += __builtin_popcount(want);
    }
    EXPECT_GT(covered, 100) << "the block holds many covered faces";
}

int Distance(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Two boxes side by side with a seam, seen from the right: the face of the left one that turns
// to the right box is covered, and shows once the right one is gone (eaten).
TEST(HiddenBoxFacesDrawingTest, AFaceShowsAgainWhenItsNeighbourIsGone) {
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    backend.SetScreenSize(360, 640);
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};
    SdlOffscreen target(360, 640);
    ASSERT_TRUE(target.ok()) << target.error();
    SdlRenderer renderer(target.renderer());
    GameObject& cam = engine.CreateObject("Camera");
    cam.transform().SetPosition({6.f, 3.f, 0.f});
    cam.transform().LookAt({0.f, 0.5f, 0.f});
    cam.AddComponent<Camera>().fieldOfView = 40.f;
    auto box = [&](const char* name, float x, Color color) -> GameObject& {
        GameObject& g = engine.CreateObject(name);
        g.transform().SetPosition({x, 0.5f, 0.f});
        Renderer& r = g.AddComponent<Renderer>();
        r.materials = {Material{color, {}}};
        return g;
    };
    box("Left", 0.f, {0.9f, 0.1f, 0.1f});
    GameObject& right = box("Right", 1.05f, {0.1f, 0.1f, 0.9f});
    engine.Step();
    renderer.Draw(engine);
    const size_t together = renderer.stats().fieldFaces;
    renderer.field().SetCullCoveredFaces(false);
    renderer.Draw(engine);
    EXPECT_EQ(renderer.stats().fieldFaces, together + 2) << "the left box's right face";
    renderer.field().SetCullCoveredFaces(true);

    right.SetActive(false);
    engine.Step();
    renderer.Draw(engine);
    const FieldView view = FieldView::FromCamera(Camera::main, {0.f, 0.f, 360.f, 640.f});
    const GeometryBatch::Point p = view.Project(view.ToView({0.5f, 0.5f, 0.f}));
    const SDL_Color seen = target.PixelAt(int(p.x), int(p.y));
    EXPECT_GT(seen.r, 100) << "the left box's right face, in red";
    EXPECT_LT(seen.b, 60);
}

// The game's first food, drawn with and without its covered faces: the same picture but for the
// seams between voxels (where the covered faces showed in slivers), with far fewer faces.
TEST(HiddenBoxFacesDrawingTest, TheFoodLooksTheSameWithoutItsCoveredFaces) {
    GameHarness harness;
    SdlOffscreen target(540, 960);
    ASSERT_TRUE(target.ok()) << target.error();
    SdlRenderer renderer(target.renderer());
    harness.Step(120);  // the food has slid into place
    renderer.field().SetCullCoveredFaces(false);
    renderer.Draw(harness.engine());
    const std::vector<uint8_t> all = target.ReadRgba();
    const size_t allFaces = renderer.stats().fieldFaces;
    renderer.field().SetCullCoveredFaces(true);
    renderer.Draw(harness.engine());
    const std::vector<uint8_t> culled = target.ReadRgba();
    EXPECT_LT(renderer.stats().fieldFaces + 150, allFaces);

    // Where the food stands on screen.
    ASSERT_NE(TargetController::instance, nullptr);
    GameObject* food = TargetController::instance->TargetObjectParent;
    ASSERT_NE(food, nullptr);
    std::vector<Renderer*> parts;
    food->GetComponentsInChildren<Renderer>(parts);
    const SDL_Rect vp = renderer.viewport();
    const FieldView view =
        FieldView::FromCamera(Camera::main, {float(vp.x), float(vp.y), float(vp.w), float(vp.h)});
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Renderer* r : parts) {
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            const Vec3 world = r->transform().TransformPoint(Vec3::Scale(corner, r->size));
            const GeometryBatch::Point p = view.Project(view.ToView(world));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    int inside = 0, outside = 0, changedInside = 0;
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            const size_t at = (size_t(y) * 540 + size_t(x)) * 4;
            const SDL_Color a{all[at], all[at + 1], all[at + 2], 255};
            const SDL_Color b{culled[at], culled[at + 1], culled[at + 2], 255};
            const bool in = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
            inside += in;
            if (Distance(a, b) == 0)
                continue;
            (in ? changedInside : outside) += 1;
        }
    }
    EXPECT_EQ(outside, 0) << "nothing changes away from the food";
    EXPECT_GT(inside, 1000);
    EXPECT_LT(changedInside * 10, inside) << changedInside << " of " << inside << " changed";
}

}  // namespace
}  // namespace ac
