// Renders the real game scene offscreen with the software renderer and checks what a player sees
// at known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"
#include "platform/sdl/FieldRenderer.h"
#include "platform/sdl/InterfaceRenderer.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "support/GameHarness.h"

namespace ac {
namespace {

// Boots the game through GameHarness, steps it by hand, draws it into an offscreen target and
// compares pixels with colours read from the game's own objects. Boot comes first in each test,
// since it builds the harness, the target and the renderer that paints into it; Render then shows
// the state the last steps left. Field points reach pixels through FieldView and interface
// elements through CanvasMapping. Both take the renderer's current viewport, so the same probes
// hold when the picture is letterboxed.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The largest difference of any one channel, alpha ignored: (10,20,30) against (12,15,30) gives 5.
// A tolerance therefore bounds each channel by itself.
int Distance(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The weights add up to 1, so the result keeps the 0 to 255 scale of the channels and pure white
// gives 255.
float Luminance(SDL_Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

std::string Show(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The shade is applied before the clamp, so a shade above 1 brightens a channel until it is cut at
// full: 0.9 at shade 1.15 is 1.035 and becomes 255.
SDL_Color Bytes(const Color& c, float shade = 1.f) {
    auto b = [shade](float v) { return Uint8(std::clamp(v * shade, 0.f, 1.f) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void Boot(int width = kWidth, int height = kHeight) {
        harness_ = std::make_unique<GameHarness>();
        offscreen_ = std::make_unique<SdlOffscreen>(width, height);
        ASSERT_TRUE(offscreen_->ok()) << offscreen_->error();
        renderer_ = std::make_unique<SdlRenderer>(offscreen_->renderer());
    }
    void Render() { renderer_->Draw(harness_->engine()); }
    SDL_FRect Viewport() const {
        const SDL_Rect v = renderer_->viewport();
        return {float(v.x), float(v.y), float(v.w), float(v.h)};
    }
    // Where a point of the field shows in the picture.
    SDL_Point PixelOf(const Vec3& world) const {
        // The view is built afresh from the main camera on each call, so a result holds only for
        // the camera and viewport of that moment.
        const FieldView view = FieldView::FromCamera(Camera::main, Viewport());
        const GeometryBatch::Point p = view.Project(view.ToView(world));
        return {int(p.x), int(p.y)};
    }
    SDL_FRect PixelsOf(const GameObject& element) const {
        return CanvasMapping::For(Viewport())
            .ToPixels(element.GetComponent<RectTransform>()->canvasRect());
    }
    // The share of pixels around a point within `tolerance` of a colour.
    float ShareNear(SDL_Point at, SDL_Color want, int tolerance, int radius = 3) const {
        // The square is 2 * radius + 1 pixels wide: 49 pixels at the default radius of 3, 121 at
        // radius 5.
        int hits = 0, all = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                ++all;
                hits += Distance(offscreen_->PixelAt(at.x + dx, at.y + dy), want) <= tolerance;
            }
        }
        return float(hits) / float(all);
    }
    SDL_Color GroundColor() const {
        GameObject* ground = harness_->Find("Ground");
        // ASSERT macros return void and cannot stand in a function with a result, so this expects
        // and then falls back to an empty colour instead of following a null pointer.
        EXPECT_NE(ground, nullptr);
        return ground ? Bytes(ground->GetComponent<Renderer>()->materials.front().color)
                      : SDL_Color{};
    }

    // Members are destroyed in reverse order: renderer_ goes before the offscreen target whose SDL
    // renderer it was given.
    std::unique_ptr<GameHarness> harness_;
    std::unique_ptr<SdlOffscreen> offscreen_;
    std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(ScreenshotTest, FreshInstallShowsGroundFoodAndHud) {
    Boot();
    ASSERT_TRUE(renderer_->hasFont()) << "DejaVu Sans is not installed";
    // The food slides in from the left during the first second.
    harness_->Step(120);
    Render();
    const SDL_Color ground = GroundColor();

    // Open ground on either side of the ants' road shows the soil's own colour (it faces the
    // light straight up).
    for (const Vec3& p : {Vec3(-1.6f, 0.f, 4.6f), Vec3(1.6f, 0.f, 4.6f), Vec3(-1.2f, 0.f, 1.2f)}) {
        const SDL_Point px = PixelOf(p);
        SCOPED_TRACE("ground at pixel " + std::to_string(px.x) + "," + std::to_string(px.y));
        // Above 0.9 of 49 pixels means at least 45 hits, which leaves room for four stray pixels.
        EXPECT_GT(ShareNear(px, ground, 10), 0.9f)
            << "saw " << Show(offscreen_->PixelAt(px.x, px.y)) << ", ground " << Show(ground);
    }

    // Where the food rests, the picture shows one of the food's colours, lit or in shade.
    ASSERT_NE(TargetController::instance, nullptr);
    GameObject* food = TargetController::instance->TargetObjectParent;
    ASSERT_NE(food, nullptr);
    std::vector<Renderer*> parts;
    food->GetComponentsInChildren<Renderer>(parts);
    ASSERT_FALSE(parts.empty());
    const SDL_Point foodPx = PixelOf(food->transform().position() + Vec3(0.f, 0.2f, 0.f));
    const SDL_Color seen = offscreen_->PixelAt(foodPx.x, foodPx.y);
    bool matches = false;
    for (const Renderer* r : parts) {
        // Tries each part's colour from half light to a little over full. A step of 0.01 moves a
        // channel by at most 2.55, within the tolerance of 4, so no shade falls between two tries.
        // Once matches is set the loop is not entered for later parts, which keeps them from
        // overwriting it.
        for (float shade = 0.5f; shade <= 1.15f && !matches; shade += 0.01f) {
            matches = Distance(seen, Bytes(r->materials.front().color, shade)) <= 4;
        }
    }
    EXPECT_TRUE(matches) << "food pixel " << Show(seen) << " is none of the food's colours";
    // A food colour could, at some shade, come close to the soil; this rules out that the probe
    // simply hit bare ground.
    EXPECT_GT(Distance(seen, ground), 30);

    // The upgrade bar covers the bottom of the field: none of it is ground-coloured.
    GameObject* area = harness_->Find("BottomButtonsArea");
    ASSERT_NE(area, nullptr);
    const SDL_FRect bar = PixelsOf(*area);
    for (const char* name : {"SpeedButton", "WorkerButton", "StregthButton", "TrapButton"}) {
        GameObject* button = harness_->Find(name);
        ASSERT_NE(button, nullptr) << name;
        const SDL_FRect r = PixelsOf(*button);
        // Pixel y grows downwards, so the button must start at or below the bar's top edge, give
        // or take a pixel.
        ASSERT_GE(r.y, bar.y - 1.f);
        const SDL_Point centre{int(r.x + r.w * 0.5f), int(r.y + r.h * 0.5f)};
        EXPECT_EQ(ShareNear(centre, ground, 12, 5), 0.f) << name;
    }
}

TEST_F(ScreenshotTest, ButtonsThatCannotBePressedLookGreyAndDarker) {
    Boot();
    harness_->Step(5);
    Button* worker = harness_->FindButton("WorkerButton");
    ASSERT_NE(worker, nullptr);
    ASSERT_FALSE(worker->interactable) << "a fresh install cannot pay for a worker";
    // A point of the button's background between its texts.
    const SDL_FRect r = PixelsOf(worker->gameObject());
    // A tenth of the width in from the left edge, at half height. The same point is read in both
    // states, so only the button's look can differ.
    const SDL_Point probe{int(r.x + r.w * 0.1f), int(r.y + r.h * 0.5f)};
    Render();
    const SDL_Color off = offscreen_->PixelAt(probe.x, probe.y);

    ASSERT_NE(GoldController::Instance, nullptr);
    GoldController::Instance->IncreaseGold(1e6f);
    // The button's state is checked after these steps, which give the game time to react to the
    // new gold.
    harness_->Step(30);
    ASSERT_TRUE(worker->interactable);
    Render();
    const SDL_Color on = offscreen_->PixelAt(probe.x, probe.y);

    EXPECT_LT(Luminance(off) + 20.f, Luminance(on)) << Show(off) << " vs " << Show(on);
    // Grey means that the channels lie close together: (90,100,110) has a spread of 20 and would
    // pass.
    EXPECT_LE(std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b}), 30) << Show(off);
}

TEST_F(ScreenshotTest, GoldLabelShowsTheAccountAfterDeliveries) {
    Boot();
    ASSERT_NE(GoldController::Instance, nullptr);
    // The limit is 7200 steps, 60 a second for 120 seconds.
    ASSERT_TRUE(
        harness_->StepUntil([] { return GoldController::Instance->TotalGold() >= 3.f; }, 60 * 120))
        << "no deliveries within two minutes of play";
    Render();
    Label* label = GoldController::Instance->goldText;
    ASSERT_NE(label, nullptr);
    // No step runs between the wait and this check, so the label must already show the total that
    // ended the wait.
    EXPECT_EQ(label->text,
              Converter::NumberTextFormatter(GoldController::Instance->TotalGold(), "F2"));

    // The counter's area holds white text on the dark panel.
    const SDL_FRect r = PixelsOf(label->gameObject());
    int white = 0, all = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y) {
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            ++all;
            // The high threshold counts only nearly white pixels, so the dimmer blended edges of
            // glyphs are left out.
            white += Luminance(offscreen_->PixelAt(x, y)) > 230.f;
        }
    }
    EXPECT_GT(white, 40) << "no text-coloured pixels in the gold counter";
    // An upper bound as well, because a counter filled with white would pass the check above
    // without showing any text.
    EXPECT_LT(white, all / 3);
}

TEST_F(ScreenshotTest, WideOutputLetterboxesThePortraitGame) {
    // At full height the portrait picture is 960 * 540 / 960 = 540 pixels wide, which leaves (900
    // - 540) / 2 = 180 for the bar on each side.
    Boot(900, 960);
    harness_->Step(30);  // past the uncover that opens the scene
    Render();
    const SDL_FRect vp = Viewport();
    EXPECT_FLOAT_EQ(vp.w, 540.f);
    EXPECT_FLOAT_EQ(vp.x, 180.f);
    const SDL_Color bars = SdlRenderer::kLetterbox;
    // Columns 20 and 880 lie inside the bars, which span 0 to 179 and 720 to 899; the rows sample
    // top, middle and bottom.
    for (int y : {10, 480, 950}) {
        EXPECT_EQ(Distance(offscreen_->PixelAt(20, y), bars), 0);
        EXPECT_EQ(Distance(offscreen_->PixelAt(880, y), bars), 0);
    }
    // The projection includes the viewport's offset, so a field point must land to the right of
    // the left bar.
    const SDL_Point field = PixelOf(Vec3(-1.6f, 0.f, 4.6f));
    EXPECT_GT(field.x, 180);
    EXPECT_GT(ShareNear(field, GroundColor(), 10), 0.9f);
}

}  // namespace
}  // namespace ac
