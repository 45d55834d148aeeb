// The drawing pieces below the scene renderer: clipping, shapes, sprite pictures.
#include <gtest/gtest.h>

#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/MeshShapes.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SpriteIcons.h"

namespace ac {
namespace {

// The corners lie so far out that neighbouring floats there are a whole unit apart, so clipping
// has to give exact edges in spite of coarse input. The triangle covers the whole image, which
// makes the clip rectangle alone decide what is filled.
TEST(SdlGeometryBatch, TrianglesReachingFarOffTheImageStillFillItExactly) {
    SdlOffscreen off(64, 48);
    ASSERT_TRUE(off.ok()) << off.error();
    // Black first, so that a red value of 0 later means nothing was drawn there.
    SDL_SetRenderDrawColor(off.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(off.renderer());
    GeometryBatch batch;
    // Clip to the right half only.
    batch.SetClip({32.f, 0.f, 32.f, 48.f});
    batch.Triangle({-1e7f, -1e7f}, {1e7f, -1e7f}, {0.f, 1e7f}, SDL_Color{200, 10, 10, 255});
    batch.Flush(off.renderer());
    // Rows at the top, middle and bottom; columns 33 and 30 lie on either side of the clip's left
    // edge at x = 32, a little away from it so that edge rounding does not matter.
    for (int y : {0, 24, 47}) {
        EXPECT_EQ(off.PixelAt(63, y).r, 200) << y;
        EXPECT_EQ(off.PixelAt(33, y).r, 200) << y;
        EXPECT_EQ(off.PixelAt(30, y).r, 0) << y;
    }
    // Read after Flush, so the count has to outlive the handing over of the triangles.
    EXPECT_EQ(batch.drawnTriangles(), 2u);  // the clipped square is two triangles
}

// The triangle starts at x = 200, beyond the clip's right edge at 100. The rectangle is inside the
// clip but has alpha 0. Both must be dropped when they are added, since no Flush happens here and
// the batch is already expected to be empty.
TEST(SdlGeometryBatch, ShapesWhollyOutsideTheClipCostNothing) {
    GeometryBatch batch;
    batch.SetClip({0.f, 0.f, 100.f, 100.f});
    batch.Triangle({200.f, 0.f}, {300.f, 0.f}, {250.f, 50.f}, SDL_Color{1, 2, 3, 255});
    batch.Rect(10.f, 10.f, 5.f, 5.f, SDL_Color{1, 2, 3, 0});  // fully transparent
    EXPECT_TRUE(batch.empty());
}

TEST(SdlMeshShapes, EveryShapeFitsItsUnitBoxWithFacesTurnedOutwards) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone,
                            MeshShape::Quad, MeshShape::Ant, MeshShape::Stairs}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const ShapeMesh& mesh = UnitShapeMesh(shape);
        ASSERT_FALSE(mesh.triangles.empty());
        for (const MeshTriangle& t : mesh.triangles) {
            for (const Vec3& v : {t.a, t.b, t.c}) {
                // Half a unit each way from the origin, with a little slack for float rounding.
                EXPECT_LE(std::fabs(v.x), 0.5001f);
                EXPECT_LE(std::fabs(v.y), 0.5001f);
                EXPECT_LE(std::fabs(v.z), 0.5001f);
            }
        }
        // The direction test below holds only for convex shapes around the origin. In a shape with
        // hollows or steps a correctly turned face may point towards the origin.
        const bool convex = shape == MeshShape::Box || shape == MeshShape::Sphere ||
                            shape == MeshShape::Cylinder || shape == MeshShape::Cone;
        if (!convex)
            continue;
        // A face turned inwards would be culled as a back face and leave a hole.
        for (const MeshTriangle& t : mesh.triangles) {
            // The corner order sets the normal's direction. For a face at x = 0.5 with edges along
            // +y and then +z the cross product points to +x, and its dot product with the face's
            // centre is positive; swapping two corners makes it negative. A triangle without area
            // gives 0 and fails as well.
            const Vec3 n = Vec3::Cross(t.b - t.a, t.c - t.a);
            EXPECT_GT(Vec3::Dot(n, (t.a + t.b + t.c) / 3.f), 0.f);
        }
    }
    EXPECT_TRUE(UnitShapeMesh(MeshShape::Quad).doubleSided);
    EXPECT_FALSE(UnitShapeMesh(MeshShape::Box).doubleSided);
}

// The position in the name decides, not the kind of picture: "trap_icon" is a Trap but
// "button_trap" a Button, and "popup_close" is a Panel but "close_cross" a Close. Upper case is
// accepted, as "Coin" shows, and a name without a known word, or an empty one, gives Plain.
TEST(SdlSpriteIcons, NamesPickPicturesByTheirFirstKnownWord) {
    struct Case {
        const char* name;
        SpriteIcon icon;
    };
    for (const Case& c : {Case{"", SpriteIcon::Plain},
                          Case{"unknown_thing", SpriteIcon::Plain},
                          Case{"Coin", SpriteIcon::Coin},
                          Case{"gold_icon", SpriteIcon::Coin},
                          Case{"world_icon_3", SpriteIcon::World},
                          Case{"world_button", SpriteIcon::World},
                          Case{"meadow_globe", SpriteIcon::WorldMeadow},
                          Case{"desert_globe", SpriteIcon::WorldDesert},
                          Case{"jungle_globe", SpriteIcon::WorldJungle},
                          Case{"canyon_globe", SpriteIcon::WorldCanyon},
                          Case{"glacier_globe", SpriteIcon::WorldGlacier},
                          Case{"panel_gold", SpriteIcon::Panel},
                          Case{"button_passive", SpriteIcon::Button},
                          Case{"ring_gauge", SpriteIcon::Ring},
                          Case{"trap_icon", SpriteIcon::Trap},
                          Case{"button_trap", SpriteIcon::Button},
                          Case{"popup_close", SpriteIcon::Panel},
                          Case{"close_cross", SpriteIcon::Close},
                          Case{"circle_tap", SpriteIcon::Disc},
                          Case{"ant_icon", SpriteIcon::Ant},
                          Case{"bar_fill", SpriteIcon::Panel},
                          Case{"star", SpriteIcon::Star},
                          Case{"hollow_star", SpriteIcon::HollowStar}}) {
        EXPECT_EQ(SpriteIcons::FromName(c.name), c.icon) << c.name;
    }
}

TEST(SdlSpriteIcons, TheGoldCoinIsGoldAndRound) {
    SdlOffscreen off(100, 100);
    ASSERT_TRUE(off.ok());
    SDL_SetRenderDrawColor(off.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(off.renderer());
    GeometryBatch batch;
    batch.SetClip({0.f, 0.f, 100.f, 100.f});
    // The square runs from 10 to 90, so a round coin has its centre at (50, 50) and a radius of at
    // most 40. The sample at (70, 50) is 20 pixels from the centre, while (12, 12) and (88, 88)
    // are about 54 away and must stay black.
    SpriteIcons::Draw(SpriteIcon::Coin, {10.f, 10.f, 80.f, 80.f}, Color::white(), batch);
    batch.Flush(off.renderer());
    const SDL_Color mid = off.PixelAt(70, 50);  // inside, beside the mark
    EXPECT_GT(mid.r, 200);
    EXPECT_GT(mid.g, 150);
    EXPECT_LT(mid.b, 100);
    // Round: the corners of its square stay empty.
    EXPECT_EQ(off.PixelAt(12, 12).r, 0);
    EXPECT_EQ(off.PixelAt(88, 88).r, 0);
}

}  // namespace
}  // namespace ac
