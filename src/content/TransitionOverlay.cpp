#include "content/TransitionOverlay.h"

#include <memory>

#include "app/TransitionController.h"
#include "content/Widgets.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"

namespace ac {

namespace {

// The disc's diameter reaches past the canvas's diagonal, so that fully grown it hides every
// corner.
constexpr float kDiscDiameter = 3000.f;
constexpr Color kCoverColor = Color::FromBytes(28, 20, 14);

AnimationTrack ScaleTrack(float from, float to, float length) {
    AnimationTrack track;
    track.property = AnimationTrack::Property::LocalScale;
    track.keys = {{0.f, Vec3{from, from, 1.f}, {}}, {length, Vec3{to, to, 1.f}, {}}};
    return track;
}

AnimatorControllerRef CoverAnimations() {
    static const AnimatorControllerRef controller = [] {
        auto c = std::make_shared<AnimatorController>();
        // The first state is the default: a scene opens with the cover drawing back.
        AnimatorState clear{TransitionController::kClearState, {}, 1.f, {}};
        clear.clip = {TransitionController::kClearState,
                      TransitionOverlay::kClearSeconds,
                      false,
                      {ScaleTrack(1.f, 0.f, TransitionOverlay::kClearSeconds)},
                      {}};
        AnimatorState fill{TransitionController::kFillState, {}, 1.f, {}};
        fill.clip = {TransitionController::kFillState,
                     TransitionOverlay::kFillSeconds,
                     false,
                     {ScaleTrack(0.f, 1.f, TransitionOverlay::kFillSeconds)},
                     {}};
        c->states = {std::move(clear), std::move(fill)};
        return AnimatorControllerRef(c);
    }();
    return controller;
}

}  // namespace

TransitionController& BuildTransitionOverlay(Engine& engine) {
    GameObject& root = engine.CreateObject("TransitionCanvas");
    root.AddComponent<Canvas>().sortingOrder = TransitionOverlay::kSortingOrder;
    root.AddComponent<RectTransform>().sizeDelta = {RectTransform::kCanvasWidth,
                                                    RectTransform::kCanvasHeight};
    Image& disc = Widgets::MakeImage(engine, "TransitionCircle", root, {0.f, 0.f},
                                     {kDiscDiameter, kDiscDiameter}, kCoverColor, "circle_cover");
    disc.gameObject().transform().SetLocalScale(Vec3{0.f, 0.f, 1.f});
    // A picture only: the game under it keeps its clicks while the cover comes and goes.
    disc.raycastTarget = false;
    Animator& anim = disc.gameObject().AddComponent<Animator>();
    // A change of world lets the game run again, but a cover must never wait on the game's time.
    anim.useUnscaledTime = true;
    anim.SetController(CoverAnimations());
    TransitionController& controller = root.AddComponent<TransitionController>();
    controller.circleAnim = &anim;
    return controller;
}

}  // namespace ac
