// Our own triangle fill for SDL's software renderer against SDL's fill of the same triangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "colony/MoveAnt.h"
#include "platform/MemoryPrefStore.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SoftwareTriangleFill.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

using Point = GeometryBatch::Point;

struct Tri {
    Point a, b, c;
    SDL_Color color;
};

// Two images, one filled by SDL and one by our own fill, from the same backdrop.
class FillPair {
public:
    FillPair(int w, int h, SDL_Color backdrop) : sdl_(w, h), own_(w, h) {
        for (SdlOffscreen* off : {&sdl_, &own_}) {
            SDL_SetRenderDrawColor(off->renderer(), backdrop.r, backdrop.g, backdrop.b, backdrop.a);
            SDL_RenderClear(off->renderer());
        }
    }
    bool ok() const { return sdl_.ok() && own_.ok(); }
    // Draws the triangles through GeometryBatch into both images; only `own` fills them itself.
    void Draw(const std::vector<Tri>& tris) {
        for (SdlOffscreen* off : {&sdl_, &own_}) {
            GeometryBatch batch;
            batch.SetClip(
                {0.f, 0.f, static_cast<float>(off->width()), static_cast<float>(off->height())});
            if (off == &own_)
                batch.DrawTrianglesInto(off->surface(), nullptr);
            for (const Tri& t : tris)
                batch.Triangle(t.a, t.b, t.c, t.color);
            batch.Flush(off->renderer());
            SDL_RenderFlush(off->renderer());
        }
    }
    // Pixels that differ, and the largest difference of a colour level.
    struct Diff {
        int pixels = 0;
        int levels = 0;
        std::string first;
    };
    Diff Compare() const {
        Diff d;
        const std::vector<uint8_t> a = sdl_.ReadRgba(), b = own_.ReadRgba();
        for (size_t i = 0; i < a.size(); i += 4) {
            int most = 0;
            for (size_t k = 0; k < 3; ++k)
                most = std::max(most, std::abs(int(a[i + k]) - int(b[i + k])));
            if (most == 0)
                continue;
            if (d.pixels == 0) {
                const size_t p = i / 4;
                d.first = "at " + std::to_string(p % sdl_.width()) + "," +
                          std::to_string(p / sdl_.width()) + " sdl " + std::to_string(a[i]) + "/" +
                          std::to_string(a[i + 1]) + "/" + std::to_string(a[i + 2]) + " own " +
                          std::to_string(b[i]) + "/" + std::to_string(b[i + 1]) + "/" +
                          std::to_string(b[i + 2]);
            }
            ++d.pixels;
            d.levels = std::max(d.levels, most);
        }
        return d;
    }
    SdlOffscreen& sdl() { return sdl_; }
    SdlOffscreen& own() { return own_; }

private:
    SdlOffscreen sdl_, own_;
};

// A small deterministic generator, so that a failure repeats.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    uint32_t Next() {
        s_ = s_ * 1664525u + 1013904223u;
        return s_ >> 8;
    }
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() % 100000u) / 100000.f;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Next() & 0xffu); }

private:
    uint32_t s_;
};

constexpr SDL_Color kBackdrop{20, 60, 100, 255};

TEST(SoftwareTriangleFill, FillsTheSamePixelsAsSdlForATableOfTriangles) {
    const SDL_Color red{200, 30, 30, 255};
    const struct {
        const char* what;
        std::vector<Tri> tris;
    } cases[] = {
        {"clockwise", {{{3.f, 2.f}, {40.f, 9.f}, {12.f, 30.f}, red}}},
        {"anticlockwise", {{{3.f, 2.f}, {12.f, 30.f}, {40.f, 9.f}, red}}},
        {"fractional corners", {{{3.7f, 2.2f}, {40.9f, 9.5f}, {12.1f, 30.99f}, red}}},
        {"level top and bottom edges",
         {{{5.f, 5.f}, {30.f, 5.f}, {17.f, 20.f}, red},
          {{5.f, 40.f}, {30.f, 40.f}, {17.f, 25.f}, red}}},
        {"upright left and right edges",
         {{{5.f, 5.f}, {5.f, 30.f}, {20.f, 17.f}, red},
          {{45.f, 5.f}, {45.f, 30.f}, {30.f, 17.f}, red}}},
        {"thin sliver", {{{1.f, 1.f}, {47.f, 2.f}, {47.f, 2.6f}, red}}},
        {"one pixel", {{{10.f, 10.f}, {11.f, 10.f}, {10.f, 11.f}, red}}},
        {"a quad split along a slanted diagonal",
         {{{4.f, 4.f}, {40.f, 10.f}, {30.f, 40.f}, red},
          {{4.f, 4.f}, {30.f, 40.f}, {2.f, 30.f}, SDL_Color{30, 200, 30, 255}}}},
        {"an upright rectangle of two triangles (SDL fills it as a rectangle)",
         {{{4.5f, 4.5f}, {30.2f, 4.5f}, {30.2f, 20.7f}, red},
          {{4.5f, 4.5f}, {30.2f, 20.7f}, {4.5f, 20.7f}, red}}},
        {"an upright rectangle painted over a triangle and under the next, in their order",
         {{{2.f, 2.f}, {40.f, 12.f}, {10.f, 34.f}, SDL_Color{30, 200, 30, 255}},
          {{6.f, 6.f}, {30.f, 6.f}, {30.f, 26.f}, red},
          {{6.f, 6.f}, {30.f, 26.f}, {6.f, 26.f}, red},
          {{20.f, 3.f}, {44.f, 30.f}, {12.f, 40.f}, SDL_Color{30, 30, 200, 255}}}},
        {"reaching past every edge of the image",
         {{{-20.f, -10.f}, {70.f, 5.f}, {20.f, 80.f}, red}}},
        {"collinear corners", {{{1.f, 1.f}, {20.f, 20.f}, {40.f, 40.f}, red}}},
        {"two corners the same", {{{5.f, 5.f}, {5.f, 5.f}, {30.f, 20.f}, red}}},
        {"corners within one pixel", {{{5.1f, 5.1f}, {5.9f, 5.2f}, {5.5f, 5.8f}, red}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FillPair pair(48, 48, kBackdrop);
        ASSERT_TRUE(pair.ok());
        pair.Draw(c.tris);
        const FillPair::Diff d = pair.Compare();
        EXPECT_EQ(d.pixels, 0) << d.first;
    }
}

TEST(SoftwareTriangleFill, ManyRandomTrianglesGiveSdlsPicture) {
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended ? "blended" : "opaque");
        FillPair pair(96, 80, kBackdrop);
        ASSERT_TRUE(pair.ok());
        Lcg rng(blended ? 7u : 3u);
        std::vector<Tri> tris;
        for (int i = 0; i < 400; ++i) {
            const Point a{rng.Range(-20.f, 116.f), rng.Range(-20.f, 100.f)};
            const Point b{a.x + rng.Range(-15.f, 15.f), a.y + rng.Range(-15.f, 15.f)};
            const Point c{a.x + rng.Range(-15.f, 15.f), a.y + rng.Range(-15.f, 15.f)};
            const uint8_t alpha = blended ? static_cast<uint8_t>(1 + rng.Byte() % 254) : 255;
            tris.push_back({a, b, c, SDL_Color{rng.Byte(), rng.Byte(), rng.Byte(), alpha}});
        }
        pair.Draw(tris);
        const FillPair::Diff d = pair.Compare();
        EXPECT_EQ(d.pixels, 0) << d.first << " (" << d.levels << " levels)";
    }
}

// Small triangles (up to 16 columns wide and 128 rows tall, the field's usual ones) take a fill
// of their own: many of every size and sub-pixel place up to a little past that, opaque and
// blended, over one another, some reaching past the image's edges; the image's width is no
// multiple of four, so that some reach its last columns.
TEST(SoftwareTriangleFill, SmallTrianglesOfEverySizeGiveSdlsPicture) {
    const struct {
        float width, height;
    } sizes[] = {{1.5f, 1.5f}, {4.f, 3.f},   {5.f, 9.f},   {8.f, 6.f},
                 {12.f, 4.f},  {17.f, 18.f}, {3.f, 130.f}, {20.f, 40.f}};
    for (const bool blended : {false, true}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(blended ? "blended " : "opaque ") +
                         std::to_string(size.width) + " x " + std::to_string(size.height));
            FillPair pair(61, 150, kBackdrop);
            ASSERT_TRUE(pair.ok());
            Lcg rng(static_cast<uint32_t>(size.width * 100.f + size.height) + (blended ? 1u : 0u));
            std::vector<Tri> tris;
            for (int i = 0; i < 300; ++i) {
                const Point a{rng.Range(-4.f, 62.f), rng.Range(-4.f, 151.f)};
                const Point b{a.x + rng.Range(-size.width, size.width),
                              a.y + rng.Range(-size.height, size.height)};
                const Point c{a.x + rng.Range(-size.width, size.width),
                              a.y + rng.Range(-size.height, size.height)};
                const uint8_t alpha = blended ? static_cast<uint8_t>(1 + rng.Byte() % 254) : 255;
                tris.push_back({a, b, c, SDL_Color{rng.Byte(), rng.Byte(), rng.Byte(), alpha}});
            }
            pair.Draw(tris);
            const FillPair::Diff d = pair.Compare();
            EXPECT_EQ(d.pixels, 0) << d.first << " (" << d.levels << " levels)";
        }
    }
}

// Upright rectangles of two triangles, which SDL fills as rectangles rather than as triangles: at
// every sub-pixel place and size (under a pixel and of none too), split along either diagonal
// with the corners in every order, opaque and blended, some reaching past the image's edges, with
// slanted triangles between them and over them, in one batch.
TEST(SoftwareTriangleFill, UprightRectanglePairsGiveSdlsPicture) {
    for (const bool blended : {false, true}) {
        SCOPED_TRACE(blended ? "blended" : "opaque");
        FillPair pair(90, 70, kBackdrop);
        ASSERT_TRUE(pair.ok());
        Lcg rng(blended ? 11u : 5u);
        std::vector<Tri> tris;
        for (int i = 0; i < 300; ++i) {
            const uint8_t alpha = blended ? static_cast<uint8_t>(1 + rng.Byte() % 254) : 255;
            const SDL_Color color{rng.Byte(), rng.Byte(), rng.Byte(), alpha};
            const float x0 = rng.Range(-6.f, 88.f), y0 = rng.Range(-6.f, 68.f);
            const float w = i % 17 == 0 ? 0.f : rng.Range(0.05f, i % 5 == 0 ? 1.5f : 24.f);
            const float h = i % 23 == 0 ? 0.f : rng.Range(0.05f, i % 7 == 0 ? 1.5f : 24.f);
            const Point tl{x0, y0}, tr{x0 + w, y0}, br{x0 + w, y0 + h}, bl{x0, y0 + h};
            switch (rng.Next() % 4) {
                case 0:
                    tris.push_back({tl, tr, br, color});
                    tris.push_back({tl, br, bl, color});
                    break;
                case 1:
                    tris.push_back({br, bl, tl, color});
                    tris.push_back({tr, br, tl, color});
                    break;
                case 2:
                    tris.push_back({tr, br, bl, color});
                    tris.push_back({bl, tl, tr, color});
                    break;
                default:
                    tris.push_back({bl, tr, tl, color});
                    tris.push_back({br, tr, bl, color});
                    break;
            }
            if (i % 3 == 0) {
                const Point a{rng.Range(-6.f, 88.f), rng.Range(-6.f, 68.f)};
                tris.push_back({a,
                                {a.x + rng.Range(-12.f, 12.f), a.y + rng.Range(-12.f, 12.f)},
                                {a.x + rng.Range(-12.f, 12.f), a.y + rng.Range(-12.f, 12.f)},
                                SDL_Color{rng.Byte(), rng.Byte(), rng.Byte(), alpha}});
            }
        }
        pair.Draw(tris);
        const FillPair::Diff d = pair.Compare();
        EXPECT_EQ(d.pixels, 0) << d.first << " (" << d.levels << " levels)";
    }
}

// A fan of eight triangles around one centre, half transparent over black: a pixel painted twice
// would be brighter, one missed would stay black. Four of the shared edges are diagonals running
// through pixel centres, where the fill rule alone decides which triangle paints them.
TEST(SoftwareTriangleFill, SharedEdgesArePaintedOnceWithoutGaps) {
    SdlOffscreen off(64, 64);
    ASSERT_TRUE(off.ok());
    SDL_SetRenderDrawColor(off.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(off.renderer());
    GeometryBatch batch;
    batch.SetClip({0.f, 0.f, 64.f, 64.f});
    batch.DrawTrianglesInto(off.surface(), nullptr);
    const Point centre{32.f, 32.f};
    const Point rim[8] = {{56.f, 32.f}, {52.f, 52.f}, {32.f, 56.f}, {12.f, 52.f},
                          {8.f, 32.f},  {12.f, 12.f}, {32.f, 8.f},  {52.f, 12.f}};
    for (int i = 0; i < 8; ++i)
        batch.Triangle(centre, rim[i], rim[(i + 1) % 8], SDL_Color{255, 255, 255, 128});
    batch.Flush(off.renderer());
    const uint8_t once = off.PixelAt(40, 33).r;
    EXPECT_GT(once, 100);
    EXPECT_LT(once, 160);
    for (int y = 16; y < 48; ++y) {
        for (int x = 16; x < 48; ++x)
            ASSERT_EQ(off.PixelAt(x, y).r, once) << x << "," << y;
    }
}

TEST(SoftwareTriangleFill, BlendsLikeSdlOverEveryBackdropLevel) {
    // Backdrop levels 0..255 across, triangle alphas down: the whole table of mixes.
    FillPair pair(256, 64, kBackdrop);
    ASSERT_TRUE(pair.ok());
    std::vector<Tri> tris;
    const uint8_t alphas[] = {1, 2, 64, 127, 128, 129, 200, 254};
    for (int x = 0; x < 256; ++x) {
        const float fx = static_cast<float>(x);
        const SDL_Color level{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x),
                              static_cast<uint8_t>(x / 2), 255};
        tris.push_back({{fx, 0.f}, {fx + 1.f, 0.f}, {fx + 1.f, 64.f}, level});
        tris.push_back({{fx, 0.f}, {fx + 1.f, 64.f}, {fx, 64.f}, level});
    }
    const SDL_Color colors[] = {
        {250, 128, 3, 0}, {3, 77, 250, 0}, {128, 255, 0, 0}, {0, 1, 200, 0}};
    for (size_t i = 0; i < std::size(alphas); ++i) {
        const float y = static_cast<float>(i * 8);
        SDL_Color c = colors[i % std::size(colors)];
        c.a = alphas[i];
        // Slanted, so that SDL fills these as triangles rather than as a rectangle.
        tris.push_back({{0.f, y}, {256.f, y}, {256.f, y + 8.f}, c});
        tris.push_back({{0.f, y}, {256.f, y + 8.f}, {0.f, y + 8.f}, c});
    }
    pair.Draw(tris);
    const FillPair::Diff d = pair.Compare();
    EXPECT_EQ(d.pixels, 0) << d.first << " (" << d.levels << " levels)";
}

TEST(SoftwareTriangleFill, LargeShapesCutIntoRowsBlendLikeSdlsFilledRectangles) {
    // Backdrop levels 0..255 across; over them large triangles (cut into rows of pixels, which
    // SDL fills as rectangles) of every kind of alpha, some reaching past the image's edges.
    FillPair pair(256, 216, kBackdrop);
    ASSERT_TRUE(pair.ok());
    std::vector<Tri> tris;
    for (int x = 0; x < 256; ++x) {
        const float fx = static_cast<float>(x);
        const SDL_Color level{static_cast<uint8_t>(x), static_cast<uint8_t>(255 - x),
                              static_cast<uint8_t>((x * 7) & 0xff), 255};
        tris.push_back({{fx, 0.f}, {fx + 1.f, 0.f}, {fx + 1.f, 216.f}, level});
        tris.push_back({{fx, 0.f}, {fx + 1.f, 216.f}, {fx, 216.f}, level});
    }
    const uint8_t alphas[] = {1, 2, 64, 127, 128, 129, 200, 254, 255};
    const SDL_Color colors[] = {
        {250, 128, 3, 0}, {3, 77, 250, 0}, {128, 255, 0, 0}, {0, 1, 200, 0}, {255, 255, 255, 0}};
    for (size_t i = 0; i < std::size(alphas); ++i) {
        const float y = static_cast<float>(i * 24);
        SDL_Color c = colors[i % std::size(colors)];
        c.a = alphas[i];
        const float reach = i % 2 ? -30.f : 0.f;
        tris.push_back({{reach, y + 0.3f}, {286.f + reach, y + 2.7f}, {127.6f, y + 26.f}, c});
    }
    pair.Draw(tris);
    const FillPair::Diff d = pair.Compare();
    EXPECT_EQ(d.pixels, 0) << d.first << " (" << d.levels << " levels)";
}

// Called directly, without GeometryBatch's clipping in front: corners far outside the image and a
// clip rectangle inside it.
TEST(SoftwareTriangleFill, KeepsWithinTheClipRectangle) {
    SdlOffscreen off(64, 48);
    ASSERT_TRUE(off.ok());
    SDL_SetRenderDrawColor(off.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(off.renderer());
    SDL_RenderFlush(off.renderer());
    auto vertex = [](float x, float y) {
        return SDL_Vertex{{x, y}, SDL_Color{255, 0, 0, 255}, {0.f, 0.f}};
    };
    const SDL_Rect clip{10, 5, 30, 20};
    // The edge from (100,-10) to (-10,100) runs along x + y = 90.
    SoftwareTriangleFill::Fill(off.surface(), clip, vertex(-10.f, -10.f), vertex(100.f, -10.f),
                               vertex(-10.f, 100.f), false);
    const SDL_Rect whole{0, 0, 64, 48};
    SoftwareTriangleFill::Fill(off.surface(), whole, vertex(-1e6f, -1e6f), vertex(1e6f, -1e6f),
                               vertex(-1e6f, -2e6f), false);  // wholly above the image
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inClip = x >= 10 && x < 40 && y >= 5 && y < 25;
            const bool inside = static_cast<float>(x + y) + 1.f < 90.f;
            ASSERT_EQ(off.PixelAt(x, y).r, inClip && inside ? 255 : 0) << x << "," << y;
        }
    }
}

// Small triangles (the size the fill tests pixel by pixel, in groups of four) across each side of
// a clip rectangle inside the image and against the image's last column paint only inside.
TEST(SoftwareTriangleFill, SmallTrianglesKeepWithinTheClipRectangle) {
    SdlOffscreen off(64, 48);
    ASSERT_TRUE(off.ok());
    SDL_SetRenderDrawColor(off.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(off.renderer());
    SDL_RenderFlush(off.renderer());
    auto vertex = [](int x, int y) {
        return SDL_Vertex{
            {static_cast<float>(x), static_cast<float>(y)}, SDL_Color{255, 0, 0, 255}, {0.f, 0.f}};
    };
    // Squares of two triangles with corners on whole pixels: together they cover exactly the
    // square's pixels. The first five lie across the clip's sides, the last two reach the
    // image's right side (clipped by the whole image).
    const SDL_Rect clip{10, 5, 30, 20}, whole{0, 0, 64, 48};
    const struct {
        int x, y, size;
        bool clipped;
    } squares[] = {{7, 10, 6, true},  {37, 10, 6, true},  {20, 2, 6, true},  {20, 22, 6, true},
                   {37, 22, 6, true}, {60, 40, 4, false}, {57, 30, 7, false}};
    for (const auto& q : squares) {
        const SDL_Rect& r = q.clipped ? clip : whole;
        SoftwareTriangleFill::Fill(off.surface(), r, vertex(q.x, q.y), vertex(q.x + q.size, q.y),
                                   vertex(q.x + q.size, q.y + q.size), false);
        SoftwareTriangleFill::Fill(off.surface(), r, vertex(q.x, q.y),
                                   vertex(q.x + q.size, q.y + q.size), vertex(q.x, q.y + q.size),
                                   false);
    }
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool shown = false;
            for (const auto& q : squares) {
                const bool inSquare = x >= q.x && x < q.x + q.size && y >= q.y && y < q.y + q.size;
                const bool inClip = x >= 10 && x < 40 && y >= 5 && y < 25;
                shown = shown || (inSquare && (inClip || !q.clipped));
            }
            ASSERT_EQ(off.PixelAt(x, y).r, shown ? 255 : 0) << x << "," << y;
        }
    }
}

int AntsOut(Engine& engine) {
    int n = 0;
    for (GameObject* g : engine.objects()) {
        if (g && g->activeInHierarchy() && g->GetComponent<MoveAnt>() &&
            g->transform().position().z > 1.f) {
            ++n;
        }
    }
    return n;
}

// The whole picture the game draws (the RenderBench scene: 50 ants out around a whole food, the
// HUD on top, the ground from its cache, text), once with SDL filling the triangles and once with
// our own fill. The same within 0.05% of the pixels, none off by more than 2 colour levels (on
// this machine's SDL they come out identical).
TEST(SoftwareTriangleFill, TheGameSceneLooksAsWithSdlsFill) {
    MemoryPrefStore prefs;
    prefs.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 50);
    prefs.SetInt(std::string(SaveKeys::AntLevelWorld) + "0", 50);
    GameHarnessOptions options;
    options.prefs = &prefs;
    GameHarness harness(options);
    harness.backend().SetScreenSize(540, 960);
    FillPair pair(540, 960, SDL_Color{0, 0, 0, 255});
    ASSERT_TRUE(pair.ok());
    SdlRenderer bySdl(pair.sdl().renderer());
    SdlRenderer byOwn(pair.own().renderer());
    byOwn.DrawTrianglesInto(pair.own().surface(), nullptr);
    for (const bool colonyOut : {false, true}) {
        SCOPED_TRACE(colonyOut ? "the colony out on the field" : "the fresh colony");
        if (colonyOut) {
            ASSERT_TRUE(harness.StepUntil([&] { return AntsOut(harness.engine()) >= 45; }, 3600));
        }
        // Twice: the second frame draws the ground from its cache.
        for (int frame = 0; frame < 2; ++frame) {
            bySdl.Draw(harness.engine());
            byOwn.Draw(harness.engine());
        }
        SDL_RenderFlush(pair.sdl().renderer());
        SDL_RenderFlush(pair.own().renderer());
        EXPECT_GT(byOwn.stats().triangles, colonyOut ? 5000u : 500u);
        const FillPair::Diff d = pair.Compare();
        EXPECT_LE(d.pixels, 540 * 960 / 2000) << d.first;
        EXPECT_LE(d.levels, 2) << d.first;
    }
}

}  // namespace
}  // namespace ac
