/*
 * Builds the hidden rating panel under the canvas and fills the RateUs component on the host with
 * the panel, the star images and the two sprite names. Component and panel live on different
 * objects, so hiding the panel leaves the host active.
 */
#include "content/RateUsPanel.h"

#include <string>

#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/RateUs.h"
#include "popups/RateUsStar.h"

namespace ac {

namespace {

constexpr Vec2 kBoxSize{1200.f, 760.f};
constexpr Vec2 kTitlePos{0.f, 230.f};
constexpr Vec2 kTitleSize{1100.f, 160.f};
constexpr Vec2 kHintPos{0.f, -250.f};
constexpr Vec2 kHintSize{1100.f, 120.f};
constexpr float kStarY = 0.f;
constexpr float kStarSpacing = 210.f;
constexpr Vec2 kStarSize{190.f, 190.f};

constexpr Color kTextColor = Widgets::kInkColor;

// Every star starts with the hollow sprite; RateUs gets both names.
constexpr const char* kStarDefault = "hollow_star";
constexpr const char* kStarSelected = "star";

}  // namespace

RateUs& BuildRateUsPanel(Engine& engine, GameObject& canvas, GameObject& host) {
    using namespace Widgets;
    RateUs& rateUs = host.AddComponent<RateUs>();
    rateUs.starDefault = kStarDefault;
    rateUs.starSelected = kStarSelected;

    GameObject& panel = Widgets::MakeDimmedScreen(engine, "RateUsPanel", canvas);
    GameObject& box = Widgets::MakePaperPanel(engine, "RateUsBox", panel, kBoxSize);
    MakeLabel(engine, "RateUsTitle", box, kTitlePos, kTitleSize, 80.f, kTextColor,
              "Enjoying your colony?");
    MakeLabel(engine, "RateUsHint", box, kHintPos, kHintSize, 56.f, kTextColor,
              "Tap a star to rate the game");
    for (int i = 0; i < RateUs::kStarCount; ++i) {
        // Centres five stars on the box: x runs -420, -210, 0, 210, 420. The fixed 2 is the middle
        // index, so another kStarCount would need another value.
        const float x = (static_cast<float>(i) - 2.f) * kStarSpacing;
        Image& star = MakeImage(engine, "RateUsStar" + std::to_string(i), box, {x, kStarY},
                                kStarSize, Color::white(), kStarDefault);
        star.gameObject().AddComponent<RateUsStar>().starIndex = i;
        // Pushed in loop order, so starImages[i] is the star whose starIndex is i.
        rateUs.starImages.push_back(&star);
    }
    panel.SetActive(false);
    rateUs.rateUsPanel = &panel;
    return rateUs;
}

}  // namespace ac
