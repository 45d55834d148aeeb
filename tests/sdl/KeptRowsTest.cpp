// Large shapes are cut into pixel rows, and a batch keeps the rows of the shapes it cut lately to
// hand out again for the same corners: whatever came before, a frame's picture equals the one a
// fresh batch draws.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/SdlOffscreen.h"

namespace ac {
namespace {

using Point = GeometryBatch::Point;

// The corners in order around the outline, with one colour for the whole shape.
struct Shape {
    std::vector<Point> points;
    SDL_Color color;
};

// A round-cornered panel, as the interface draws them: large enough to be cut into rows.
Shape Panel(float x, float y, float w, float h, SDL_Color color) {
    Shape s{{}, color};
    const float r = 12.f;
    // The centres of the four corner arcs, starting at the lower right, as y grows downwards.
    const float cx[4] = {x + w - r, x + r, x + r, x + w - r};
    const float cy[4] = {y + h - r, y + h - r, y + r, y + r};
    for (int c = 0; c < 4; ++c) {
        for (int i = 0; i <= 5; ++i) {
            // Each corner turns a quarter circle in five steps of 18 degrees, which gives 6 points
            // a corner and 24 in all. For c = 1 and i = 0 the angle is 90 degrees and the point is
            // (x + r, y + h), on the bottom edge; the straight sides come from joining one arc's
            // end to the next arc's start.
            const float a = 1.5707964f * (static_cast<float>(c) + static_cast<float>(i) / 5.f);
            s.points.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    }
    return s;
}

// The caller owns the batch, so rows it kept in one call are there for the next, while the
// background is cleared each time.
std::vector<uint8_t> Draw(SdlOffscreen& off, GeometryBatch& batch,
                          const std::vector<Shape>& shapes) {
    SDL_SetRenderDrawColor(off.renderer(), 20, 30, 40, 255);
    SDL_RenderClear(off.renderer());
    batch.SetClip({0.f, 0.f, static_cast<float>(off.width()), static_cast<float>(off.height())});
    batch.DrawTrianglesInto(off.surface(), nullptr);
    for (const Shape& s : shapes)
        batch.Polygon(s.points.data(), s.points.size(), s.color);
    batch.Flush(off.renderer());
    // SDL may queue its drawing commands, so they are carried out before the pixels are read.
    SDL_RenderFlush(off.renderer());
    return off.ReadRgba();
}

TEST(KeptRowsTest, EachFramesShapesComeOutAsAFreshBatchDrawsThem) {
    SdlOffscreen kept(320, 480);
    ASSERT_TRUE(kept.ok());
    GeometryBatch batch;
    std::vector<Shape> shapes;
    // Each panel overlaps the one before by 90 by 30 pixels, so the drawing order shows. The last
    // two reach x = 350 and 400, past the target's width of 320, and are clipped.
    for (int i = 0; i < 6; ++i) {
        shapes.push_back(Panel(10.f + 50.f * static_cast<float>(i),
                               20.f + 60.f * static_cast<float>(i), 140.f, 90.f,
                               SDL_Color{200, static_cast<uint8_t>(40 * i), 60, 255}));
    }
    // It spans y = 300 to 450, over parts of the fifth and sixth panels, so its pixels depend on
    // what was drawn beneath.
    shapes.push_back(Panel(0.f, 300.f, 320.f, 150.f, SDL_Color{0, 0, 0, 120}));  // blended
    const struct {
        const char* what;
        void (*change)(std::vector<Shape>& shapes);
    } frames[] = {
        {"the first frame", [](std::vector<Shape>&) {}},
        {"the same shapes", [](std::vector<Shape>&) {}},
        {"one corner a hair's breadth off",
         [](std::vector<Shape>& s) { s[2].points[3].x = std::nextafter(s[2].points[3].x, 1e9f); }},
        {"a shape moved by a pixel",
         [](std::vector<Shape>& s) {
             for (Point& p : s[4].points)
                 p.y += 1.f;
         }},
        {"the colour alone changed",
         [](std::vector<Shape>& s) {
             // The corners stay the same here, so rows kept for them must come out in the new
             // colour.
             s[0].color = {10, 250, 10, 255};
         }},
        {"the order turned round", [](std::vector<Shape>& s) { std::swap(s.front(), s.back()); }},
        {"more shapes than are kept",
         [](std::vector<Shape>& s) {
             for (int i = 0; i < 80; ++i) {
                 s.push_back(Panel(static_cast<float>(i % 9) * 20.f, static_cast<float>(i) * 5.f,
                                   100.f + static_cast<float>(i % 5), 70.f,
                                   SDL_Color{static_cast<uint8_t>(3 * i), 90, 200, 255}));
             }
         }},
        {"and the first ones again", [](std::vector<Shape>& s) { s.resize(7); }},
    };
    // The list of shapes is carried from frame to frame, so each change builds on those before it.
    // Only the first batch lives through all frames; the one it is compared with is new each time.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        f.change(shapes);
        const std::vector<uint8_t> picture = Draw(kept, batch, shapes);
        SdlOffscreen fresh(320, 480);
        GeometryBatch freshBatch;
        EXPECT_EQ(picture, Draw(fresh, freshBatch, shapes));
    }
}

}  // namespace
}  // namespace ac
