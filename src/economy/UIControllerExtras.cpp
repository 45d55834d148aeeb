// The smaller pieces of the HUD: floating gold text, gold bursts, the shake of a button that
// cannot be pressed, the flying ant and the wait overlay.
#include <cmath>

#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LifeToken.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/PopupController.h"

namespace ac {

namespace {
RectTransform* RectOf(GameObject* go) {
    return go ? go->GetComponent<RectTransform>() : nullptr;
}

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    return a + (b - a) * t;
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    const float d = Distance(from, to);
    if (d <= maxStep || d == 0.f)
        return to;
    return from + (to - from) * (maxStep / d);
}
}  // namespace

void UIController::ShowGoldGainAnimateText(const std::string& s) {
    if (goldGainAnimateText)
        goldGainAnimateText->text = s;
    if (goldGainAnimateTextAnim)
        goldGainAnimateTextAnim->Play("goldGainUp");
    if (goldParticleForTop) {
        goldParticleForTop->Stop();
        goldParticleForTop->Play();
    }
}

void UIController::PlayGoldParticle(int i) {
    if (i < 0 || static_cast<size_t>(i) >= goldParticleForButton.size())
        return;
    if (ParticleSystem* burst = goldParticleForButton[static_cast<size_t>(i)]) {
        burst->Clear();
        burst->Play();
    }
    // The bursts sit in the order SPEED, STRENGTH, WORKER, TRAP.
    Animator* const pressed[4] = {AnimSpeedButton, AnimStregthButton, AnimWorkerButton,
                                  AnimTrapButton};
    if (i < 4 && pressed[i])
        pressed[i]->SetTrigger("Pressed");
}

void UIController::CheckButtonClickPassive(GameObject* go) {
    if (!go || shakePassiveButtonRoutine)
        return;
    const Button* button = go->GetComponent<Button>();
    if (!button || button->interactable)
        return;
    shakePassiveButtonRoutine = StartRoutine(ShakePassiveButton(go));
}

// Left for 0.05 s, right for 0.1 s, back for 0.05 s: each leg eases from where the button is to
// its mark and ends on it.
Routine UIController::ShakePassiveButton(GameObject* go) {
    RectTransform* rect = RectOf(go);
    if (!rect) {
        shakePassiveButtonRoutine = {};
        co_return;
    }
    const Vec2 start = rect->anchoredPosition;
    const struct Leg {
        Vec2 mark;
        float seconds;
    } legs[3] = {{{start.x - kShakeDistance, start.y}, 0.05f},
                 {{start.x + kShakeDistance, start.y}, 0.1f},
                 {start, 0.05f}};
    for (const Leg& leg : legs) {
        float step = 0.f;
        while (step <= leg.seconds) {
            rect->anchoredPosition = Lerp(rect->anchoredPosition, leg.mark, step / leg.seconds);
            step += Time::deltaTime();
            co_await NextFrame();
        }
        rect->anchoredPosition = leg.mark;
    }
    shakePassiveButtonRoutine = {};
}

void UIController::FlyAntFly(int boostId) {
    if (flyAntRoutine)
        StopRoutine(flyAntRoutine);
    if (flyAntBoostImage && boostId >= 0 && static_cast<size_t>(boostId) < flyAntBoostIcons.size())
        flyAntBoostImage->sprite = flyAntBoostIcons[static_cast<size_t>(boostId)];
    flyAntRoutine = StartRoutine(FlyAntRoutine());
}

void UIController::TriggerFlyRoutine() {
    if (PopupController::instance)
        PopupController::instance->RandomBoostPopup();
}

Routine UIController::FlyAntRoutine() {
    RectTransform* rect = RectOf(flyAntRect);
    if (!rect || flyAntPoints.empty()) {
        flyAntRoutine = {};
        co_return;
    }
    rect->anchoredPosition = flyAntPoints[0];
    // The ant only sets off while an offer can be granted, so a press on it is never wasted.
    co_await Until(
        [] { return AdController::instance && AdController::instance->IsRewardedVideoReady(); });
    const int wait =
        gameObject().engine().random().Range(FlyAntWaitMin(worldId), FlyAntWaitMax(worldId));
    co_await Seconds(wait);
    for (size_t next = 1; next < flyAntPoints.size(); ++next) {
        const Vec2 target = flyAntPoints[next];
        while (Distance(rect->anchoredPosition, target) >= 1.f) {
            rect->anchoredPosition =
                MoveTowards(rect->anchoredPosition, target, kFlyAntSpeed * Time::deltaTime());
            co_await NextFrame();
        }
        rect->anchoredPosition = target;
        co_await Seconds(kFlyAntWaypointPause);
    }
    flyAntRoutine = {};
    TriggerFlyRoutine();
}

void UIController::ActivateWaitCanvas() {
    if (WaitCanvas)
        WaitCanvas->SetActive(true);
    // A reward flow that never reports back must not leave the screen blocked.
    waitCanvasDeactivateRoutine = StartRoutine(WaitCanvasWatchdog());
}

void UIController::DeactivateWaitCanvas() {
    if (WaitCanvas)
        WaitCanvas->SetActive(false);
    if (waitCanvasDeactivateRoutine) {
        StopRoutine(waitCanvasDeactivateRoutine);
        waitCanvasDeactivateRoutine = {};
    }
}

Routine UIController::WaitCanvasWatchdog() {
    co_await Seconds(kWaitCanvasSeconds);
    DeactivateWaitCanvas();
}

void UIController::WaitAndDisableObjectTrigger(GameObject* go) {
    if (go)
        StartRoutine(WaitAndDisableObject(go));
}

Routine UIController::WaitAndDisableObject(GameObject* go) {
    // The object may be gone by then.
    const WeakRef<GameObject> target(go);
    co_await Seconds(kHideDelaySeconds);
    if (GameObject* g = target.get())
        g->SetActive(false);
}

}  // namespace ac
