#include "content/GameScene.h"

#include <string>
#include <vector>

#include "content/GameSceneRefs.h"
#include "content/TransitionOverlay.h"
#include "content/Widgets.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "state/SaveBanner.h"
#include "state/SaveGuard.h"

namespace ac {

namespace {

// Above every popup, so a save problem is never hidden behind one.
constexpr int kBannerSortingOrder = 1000;
// Below the gold and the level bar, above the food.
constexpr Vec2 kBannerPos{0.f, 760.f};
constexpr Vec2 kBannerSize{1400.f, 260.f};
constexpr Vec2 kBannerTextSize{1340.f, 240.f};
constexpr Color kBannerColor = Color::FromBytes(150, 30, 30);

SaveBanner& BuildSaveBanner(Engine& engine) {
    GameObject& canvasObject = engine.CreateObject("SaveBannerCanvas");
    canvasObject.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;
    canvasObject.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                            RectTransform::kCanvasHeight};
    SaveBanner& banner = canvasObject.AddComponent<SaveBanner>();
    Image& panel = Widgets::MakeImage(engine, "SaveBanner", canvasObject, kBannerPos, kBannerSize,
                                      kBannerColor);
    // The banner tells, it does not stop play: taps go through to what is under it.
    panel.raycastTarget = false;
    banner.panel = &panel.gameObject();
    banner.text = &Widgets::MakeLabel(engine, "SaveBannerText", panel.gameObject(), {0.f, 0.f},
                                      kBannerTextSize, 48.f, Color::white());
    banner.panel->SetActive(false);
    return banner;
}

}  // namespace

void GameScene::Build(Engine& engine) {
    // Saved values enter the game here, before any controller reads them.
    const std::vector<std::string> mended = SaveGuard::Mend(engine.prefs());
    const std::string opened = engine.prefs().TakeOpenNotice();

    GameSceneRefs refs;
    // Until a splash scene builds it first, the game scene brings the cover itself; the copies of
    // later loads remove themselves.
    BuildTransitionOverlay(engine);
    BuildFrame(engine, refs);
    BuildHud(engine, refs);
    BuildPopups(engine, refs);
    BuildColony(engine, refs);

    SaveBanner& banner = BuildSaveBanner(engine);
    if (!opened.empty())
        banner.Notify(opened);
    for (const std::string& line : mended)
        banner.Notify("Saved value mended: " + line + ".");
}

void GameScene::Register(SceneManager& scenes) {
    scenes.Register(kBuildIndex, "Game", [](Engine& engine) { Build(engine); });
}

}  // namespace ac
