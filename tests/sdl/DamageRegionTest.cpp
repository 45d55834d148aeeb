// Drawing only what changed: the region's rectangles, fills clipped to them, and the game drawn
// frame after frame into a window's surface that keeps its pixels, against whole frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "colony/TargetController.h"
#include "economy/GoldController.h"
#include "platform/Physics.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/DamageRegion.h"
#include "platform/sdl/GeometryBatch.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SoftwareTriangleFill.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

using Point = GeometryBatch::Point;

// For each pixel of the area, how many of the rectangles hold it.
std::vector<int> Coverage(const SDL_Rect& area, const std::vector<SDL_Rect>& rects) {
    std::vector<int> n(static_cast<size_t>(area.w * area.h), 0);
    for (const SDL_Rect& r : rects) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x)
                ++n[static_cast<size_t>((y - area.y) * area.w + (x - area.x))];
        }
    }
    return n;
}

TEST(DamageRegionTest, MarkedPixelsComeOutAsWholeTilesInRectanglesThatNeverOverlap) {
    const SDL_Rect area{0, 0, 150, 100};  // not whole tiles: the last ones are cut
    const struct {
        const char* what;
        std::vector<SDL_Rect> marks;
        std::vector<SDL_Rect> expected;  // the marked pixels, as rectangles
    } cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{40, 40, 1, 1}}, {{32, 32, 32, 32}}},
        {"across tiles and past the area", {{100, 90, 200, 50}}, {{96, 64, 54, 36}}},
        {"two apart in one row", {{0, 0, 5, 5}, {70, 10, 5, 5}}, {{0, 0, 32, 32}, {64, 0, 32, 32}}},
        {"overlapping marks", {{10, 10, 40, 40}, {30, 30, 40, 40}}, {{0, 0, 96, 96}}},
        {"wholly outside", {{-50, -50, 20, 20}, {150, 0, 10, 10}}, {}},
        {"an empty mark", {{20, 20, 0, 10}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion region;
        region.Reset(area);
        for (const SDL_Rect& m : c.marks)
            region.Mark(m);
        region.Finish();
        std::vector<int> want = Coverage(area, c.expected);
        for (size_t i = 0; i < want.size(); ++i)
            want[i] = std::min(want[i], 1);
        EXPECT_EQ(Coverage(area, region.rects()), want) << "each marked pixel in one rectangle";
        EXPECT_EQ(Coverage(area, region.merged()), want) << "and in one merged rectangle";
        EXPECT_EQ(region.empty(), c.expected.empty());
        for (const SDL_Rect& m : c.marks) {
            EXPECT_EQ(region.Touches(m), m.w > 0 && SDL_HasIntersection(&m, &area));
            EXPECT_TRUE(region.Covers(m));
        }
    }
    DamageRegion region;
    region.Reset(area);
    region.Mark({10, 10, 5, 5});
    EXPECT_FALSE(region.Covers({10, 10, 40, 5})) << "reaching into an unmarked tile";
    EXPECT_FALSE(region.Touches({40, 40, 10, 10}));
    region.MarkAll();
    region.Finish();
    EXPECT_TRUE(region.all());
    EXPECT_EQ(Coverage(area, region.rects()), std::vector<int>(150 * 100, 1));
}

// A window wider than 64 tiles (a wide screen): marks across the 64th tile come out whole, and a
// rectangle's pixels are told as none, some or all marked.
TEST(DamageRegionTest, WideAreasKeepTheirMarksAndTellHowMuchOfARectangleIsMarked) {
    const SDL_Rect area{0, 0, 2600, 100};  // 82 tiles across
    DamageRegion region;
    region.Reset(area);
    region.Mark({2000, 40, 100, 10});  // tiles 62-65 of row 1
    region.Mark({2594, 0, 6, 1});      // the last tile, cut by the area
    region.Finish();
    std::vector<int> want = Coverage(area, {{1984, 32, 128, 32}, {2592, 0, 8, 32}});
    EXPECT_EQ(Coverage(area, region.rects()), want);
    using Cover = DamageRegion::Cover;
    const struct {
        SDL_Rect r;
        Cover cover;
    } cases[] = {
        {{1990, 35, 120, 20}, Cover::All}, {{2040, 50, 40, 40}, Cover::Part},
        {{1980, 35, 10, 10}, Cover::Part}, {{2120, 35, 400, 60}, Cover::None},
        {{2595, 5, 100, 10}, Cover::All},  {{3000, 0, 10, 10}, Cover::None},
        {{2050, 40, 0, 10}, Cover::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(region.CoverOf(c.r), c.cover)
            << c.r.x << "," << c.r.y << " " << c.r.w << "x" << c.r.h;
        EXPECT_EQ(region.Touches(c.r), c.cover != Cover::None);
    }
    EXPECT_TRUE(region.Covers({3000, 0, 10, 10})) << "no pixel of it in the area";
    region.MarkAll();
    region.Finish();
    EXPECT_EQ(Coverage(area, region.rects()), std::vector<int>(2600 * 100, 1));
}

// Triangles of every size, opaque and blended, with pairs that make upright rectangles (SDL
// fills those) and shapes large enough to be cut into rows.
void DrawShapes(GeometryBatch& batch, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> along(-20.f, 220.f), size(0.5f, 40.f), unit(0.f, 1.f);
    for (int i = 0; i < 300; ++i) {
        const Point a{along(random), along(random)};
        const float s = i % 50 == 0 ? 150.f : size(random);
        const Point b{a.x + s * (unit(random) - 0.3f), a.y + s * unit(random)};
        const Point c{a.x + s * unit(random), a.y + s * (unit(random) - 0.6f)};
        const SDL_Color color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                              static_cast<uint8_t>(random()),
                              static_cast<uint8_t>(i % 3 == 0 ? 255 : random() % 256)};
        batch.Triangle(a, b, c, color);
        if (i % 40 == 7)
            batch.Rect(a.x, a.y, s * 0.5f + 2.f, s * 0.3f + 2.f, color);
    }
}

// What a batch's drawing paints on a 200 x 200 backdrop of (40, 60, 80) with the region and
// without it, pixel by pixel.
struct RegionComparison {
    int wrongInside = 0;     // marked pixels that differ from the drawing without the region
    int paintedOutside = 0;  // unmarked pixels painted with the region
    int changedInside = 0;   // marked pixels the drawing without the region paints
    int changedOutside = 0;  // unmarked pixels it paints
};

template <class Draw>
RegionComparison DrawnWithAndWithoutRegion(const DamageRegion& region, Draw draw) {
    RegionComparison out;
    SdlOffscreen whole(200, 200), part(200, 200);
    EXPECT_TRUE(whole.ok() && part.ok());
    if (!whole.ok() || !part.ok())
        return out;
    for (SdlOffscreen* off : {&whole, &part}) {
        SDL_SetRenderDrawColor(off->renderer(), 40, 60, 80, 255);
        SDL_RenderClear(off->renderer());
        GeometryBatch batch;
        batch.SetClip({0.f, 0.f, 200.f, 200.f});
        batch.DrawTrianglesInto(off->surface(), nullptr);
        if (off == &part)
            batch.SetPixelRegion(&region);
        draw(batch);
        batch.Flush(off->renderer());
        SDL_RenderFlush(off->renderer());
    }
    const std::vector<int> inside = Coverage({0, 0, 200, 200}, region.rects());
    const std::vector<uint8_t> a = whole.ReadRgba(), b = part.ReadRgba();
    for (size_t i = 0; i < inside.size(); ++i) {
        const bool same = std::equal(a.begin() + 4 * i, a.begin() + 4 * i + 4, b.begin() + 4 * i);
        const bool wholeBackdrop = a[4 * i] == 40 && a[4 * i + 1] == 60 && a[4 * i + 2] == 80;
        const bool backdrop = b[4 * i] == 40 && b[4 * i + 1] == 60 && b[4 * i + 2] == 80;
        if (inside[i]) {
            out.wrongInside += !same;
            out.changedInside += !wholeBackdrop;
        } else {
            out.paintedOutside += !backdrop;
            out.changedOutside += !wholeBackdrop;
        }
    }
    return out;
}

TEST(DamageRegionTest, FillsWithinTheRegionPaintWhatTheyPaintWithoutItAndNothingElse) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        DamageRegion region;
        region.Reset({0, 0, 200, 200});
        region.Mark({5, 5, 30, 30});
        region.Mark({60, 20, 90, 40});
        region.Mark({100, 100, 100, 100});
        region.Mark({0, 150, 20, 20});
        region.Finish();
        const RegionComparison c = DrawnWithAndWithoutRegion(
            region, [seed](GeometryBatch& batch) { DrawShapes(batch, seed); });
        EXPECT_EQ(c.wrongInside, 0);
        EXPECT_EQ(c.paintedOutside, 0);
        EXPECT_GT(c.changedInside, 5000) << "the shapes did reach into the region";
    }
}

// Runs of small triangles side by side, in painting order, as a ball's bands come: a run that
// lies wholly in marked tiles is followed by triangles that reach past them into unmarked ones,
// across each side of the marked block and across its corners, opaque and blended.
TEST(DamageRegionTest, NeighbouringSmallTrianglesLeavingTheMarkedTilesStopAtTheirEdge) {
    DamageRegion region;
    region.Reset({0, 0, 200, 200});
    region.Mark({40, 40, 60, 40});  // tiles 1-3 across, 1-2 down: pixels 32-127 by 32-95
    region.Mark({150, 150, 10, 10});
    region.Finish();
    const RegionComparison c = DrawnWithAndWithoutRegion(region, [](GeometryBatch& batch) {
        int n = 0, strip = 0;
        // Across the block at rows inside it and on its edges, both ways, then down it and up it
        // at columns likewise; each strip one run of the batch (opaque or blended throughout).
        for (float y : {50.f, 29.5f, 93.3f, 62.f}) {
            for (float step : {3.25f, -3.25f}) {
                const uint8_t alpha = strip++ % 3 ? 255 : 120;
                for (float x = step > 0 ? 20.f : 180.f; x > 10.f && x < 190.f; x += step, ++n) {
                    const SDL_Color color{static_cast<uint8_t>(n * 7), 200, static_cast<uint8_t>(n),
                                          alpha};
                    batch.Triangle({x, y}, {x + 5.f, y + 1.5f}, {x + 1.f, y + 6.f}, color);
                    batch.Triangle({x + 5.f, y + 1.5f}, {x + 6.f, y + 7.f}, {x + 1.f, y + 6.f},
                                   color);
                }
            }
        }
        for (float x : {60.f, 29.f, 125.5f}) {
            for (float step : {2.75f, -2.75f}) {
                const uint8_t alpha = strip++ % 3 ? 255 : 90;
                for (float y = step > 0 ? 10.f : 190.f; y > 5.f && y < 195.f; y += step, ++n) {
                    const SDL_Color color{90, static_cast<uint8_t>(n * 5), 30, alpha};
                    batch.Triangle({x, y}, {x + 4.f, y + 2.f}, {x + 0.5f, y + 4.5f}, color);
                }
            }
        }
    });
    EXPECT_EQ(c.wrongInside, 0);
    EXPECT_EQ(c.paintedOutside, 0);
    EXPECT_GT(c.changedInside, 1500) << "the triangles did reach into the region";
    EXPECT_GT(c.changedOutside, 1500) << "and out of it";
}

// Every pixel as RGB, from a surface of either 32-bit format.
std::vector<uint32_t> Pixels(SDL_Surface* s) {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(s->w * s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            out.push_back(row[x] & 0xFFFFFFu);
    }
    return out;
}

// The game in a window (SDL's dummy video driver) drawn by SDL's software renderer straight into
// the window's surface, as the game's window draws without a GPU, with only what changed drawn
// each frame; each frame is compared with the same frame drawn whole into an image of the same
// kind.
class DrawnChangesGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("changes", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        prefs_.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 20);
        prefs_.SetFloat("total_gold", 40.f);
        prefs_.SetInt(std::string(SaveKeys::IsWorldCompleted) + "0", 1);  // the world button shows
        GameHarnessOptions options;
        options.prefs = &prefs_;
        harness_ = std::make_unique<GameHarness>(options);
        harness_->backend().SetScreenSize(540, 960);
        running_ = std::make_unique<SdlRenderer>(renderer_);
        running_->DrawTrianglesInto(nullptr, window_);
        running_->SetDrawsChangesOnly(true);
    }
    void TearDown() override {
        harness_.reset();
        running_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
    }

    // The window's picture after drawing the frame, and the same frame drawn whole.
    std::vector<uint32_t> Running() {
        running_->Draw(harness_->engine());
        SDL_RenderFlush(renderer_);
        return Pixels(SDL_GetWindowSurface(window_));
    }
    std::vector<uint32_t> Whole() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        std::vector<uint32_t> pixels;
        {
            SdlRenderer whole(r);
            whole.DrawTrianglesInto(s, nullptr);
            whole.Draw(harness_->engine());
            SDL_RenderFlush(r);
            pixels = Pixels(s);
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return pixels;
    }

    MemoryPrefStore prefs_;
    std::unique_ptr<GameHarness> harness_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> running_;
};

TEST_F(DrawnChangesGameTest, EachFrameDrawnWhereItChangedEqualsTheFrameDrawnWhole) {
    GameHarness& h = *harness_;
    ASSERT_NE(TargetController::instance, nullptr);
    ASSERT_NE(GoldController::Instance, nullptr);
    int partial = 0;
    auto drawFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            SCOPED_TRACE(frame);
            h.Step();
            const std::vector<uint32_t> running = Running();
            partial += !running_->changed().all();
            ASSERT_EQ(running, Whole());
        }
    };
    // The next food, while the colony is at home (the game changes foods between levels), slides
    // in from the side.
    drawFrames(2);
    TargetController::instance->SetTargetObjectParent(false);
    drawFrames(4);
    // Frames stepped without drawing: the next frame drawn changes from the last one drawn.
    ASSERT_TRUE(h.StepUntil([] { return TargetController::instance->AntList.size() >= 10; }, 3600));
    h.StepSeconds(4);  // out on the field, biting the food
    Transform* camera = Camera::main ? &Camera::main->transform() : nullptr;
    ASSERT_NE(camera, nullptr);
    const Vec3 cameraAt = camera->position();
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the colony walking on", [] {}},
        {"the gold counter changing", [] { GoldController::Instance->IncreaseGold(1234.f); }},
        {"a button turning inactive and back",
         [&h] {
             Button* b = h.FindButton("WorkerButton");
             ASSERT_NE(b, nullptr);
             b->interactable = !b->interactable;
         }},
        {"a panel opening", [&h] { EXPECT_TRUE(h.PressButton("WorldButton")); }},
        {"the panel closing", [&h] { EXPECT_TRUE(h.PressButton("WorldPanelCloseButton")); }},
        {"the camera moved", [&] { camera->SetPosition(cameraAt + Vec3(0.3f, 0.2f, 0.f)); }},
        {"the camera back", [&] { camera->SetPosition(cameraAt); }},
        {"the window wider than the game", [this] { SDL_SetWindowSize(window_, 600, 960); }},
        {"the colony walking in the wider window", [] {}},
        {"the window as it was", [this] { SDL_SetWindowSize(window_, 540, 960); }},
        {"the colony walking on again", [] {}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        drawFrames(3);
    }
    EXPECT_GT(partial, 25) << "most frames drew a part of the picture only";
}

// Interface elements of every drawn kind over the game, each changed in every way its drawing
// reads: each frame drawn where it changed must equal the frame drawn whole, and the change must
// show at once (an element drawn as last frame takes last frame's record).
TEST_F(DrawnChangesGameTest, EveryChangeOfAnInterfaceElementShowsInTheFrameDrawnWhereItChanged) {
    GameHarness& h = *harness_;
    Engine& engine = h.engine();
    GameObject& canvas = engine.CreateObject("TestCanvas");
    canvas.AddComponent<Canvas>().sortingOrder = 1000;  // above all of the game's
    canvas.AddComponent<RectTransform>();
    GameObject& panel = engine.CreateObject("TestPanel", &canvas.transform());
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchoredPosition = {-200.f, 300.f};
    panelRect.sizeDelta = {900.f, 900.f};
    auto element = [&](const char* name, Vec2 at, Vec2 size) -> GameObject& {
        GameObject& g = engine.CreateObject(name, &panel.transform());
        RectTransform& r = g.AddComponent<RectTransform>();
        r.anchoredPosition = at;
        r.sizeDelta = size;
        return g;
    };
    GameObject& icon = element("TestIcon", {-250.f, 250.f}, {300.f, 300.f});
    Image& image = icon.AddComponent<Image>();
    image.sprite = "coin";
    Button& button = icon.AddComponent<Button>();
    GameObject& text = element("TestText", {100.f, -100.f}, {700.f, 300.f});
    Label& label = text.AddComponent<Label>();
    label.text = "CHANGES <sprite=0> 12";
    label.fontSize = 90.f;
    label.color = {1.f, 0.95f, 0.6f};
    GameObject& bar = element("TestBar", {0.f, -380.f}, {800.f, 90.f});
    Slider& slider = bar.AddComponent<Slider>();
    slider.SetValue(0.3f);

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the image's sprite", [&] { image.sprite = "world_button"; }},
        {"the image's colour",
         [&] {
             image.color = {0.4f, 0.8f, 1.f, 0.8f};
         }},
        {"the image filled in part",
         [&] {
             image.fillMethod = Image::FillMethod::Horizontal;
             image.fillAmount = 0.4f;
         }},
        {"the image's fill amount", [&] { image.fillAmount = 0.7f; }},
        {"the image filled round", [&] { image.fillMethod = Image::FillMethod::Radial360; }},
        {"its button greyed", [&] { button.interactable = false; }},
        {"its button switched off", [&] { button.SetEnabled(false); }},
        {"the label's text", [&] { label.text = "CHANGES <sprite=0> 13"; }},
        {"the label's colour",
         [&] {
             label.color = {0.2f, 0.3f, 0.9f};
         }},
        {"the label's size", [&] { label.fontSize = 70.f; }},
        {"the label aligned left", [&] { label.align = Label::Align::Left; }},
        {"the label's tags read as text", [&] { label.richText = false; }},
        {"the label wrapped", [&] { label.text = "A LONGER TEXT THAT BREAKS INTO LINES"; }},
        {"the label not wrapped", [&] { label.wordWrap = false; }},
        {"the label shrunk to fit", [&] { label.shrinkToFit = true; }},
        {"the label switched off", [&] { label.SetEnabled(false); }},
        {"the label back", [&] { label.SetEnabled(true); }},
        {"an image added below the label", [&] { text.AddComponent<Image>().sprite = "panel"; }},
        {"the slider's value", [&] { slider.SetValue(0.8f); }},
        {"the element moved",
         [&] { icon.GetComponent<RectTransform>()->anchoredPosition.x += 60.f; }},
        {"the element resized",
         [&] {
             icon.GetComponent<RectTransform>()->sizeDelta = {200.f, 240.f};
         }},
        {"their panel moved",
         [&] {
             panelRect.anchoredPosition = {-150.f, 200.f};
         }},
        {"an element hidden", [&] { bar.SetActive(false); }},
        {"the element shown again", [&] { bar.SetActive(true); }},
    };
    // The game is not stepped between the frames: the change is all that differs, so a change the
    // drawing missed is not covered by the colony walking past.
    h.StepSeconds(3);
    std::vector<uint32_t> before = Running();
    ASSERT_EQ(Running(), before) << "nothing changes while the game is not stepped";
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        ASSERT_NE(Whole(), before) << "the change shows in the picture";
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<uint32_t> running = Running();
            ASSERT_EQ(running, Whole());
            before = running;
        }
    }
}

}  // namespace
}  // namespace ac
