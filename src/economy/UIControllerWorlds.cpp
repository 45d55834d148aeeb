/*
 * Slides the world panel in and out and moves the player to another world. An open panel holds the
 * game still by setting time scale and volume to 0 together, and closing it or loading a world
 * sets both back to 1. The slide runs as a routine over several frames, with one flag for the
 * panel's settled state and one that marks a slide under way. Loading a world passes the chosen id
 * on through the preferences, because the scene change itself carries only a scene index.
 */
#include "app/TransitionController.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "platform/Audio.h"
#include "platform/DateTime.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mathf.h"
#include "platform/PrefKey.h"
#include "platform/PrefStore.h"
#include "platform/RectTransform.h"
#include "state/GameController.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"

namespace ac {

namespace {

constexpr int kGameSceneIndex = 2;

void SetGameRunning(bool running) {
    Time::SetTimeScale(running ? 1.f : 0.f);
    AudioListener::SetVolume(running ? 1.f : 0.f);
}

}  // namespace

bool UIController::IsWorldPanelGuidanceRunning() const {
    return GuidanceController::instance && GuidanceController::instance->isWorldGuidenceActive;
}

void UIController::ToggleWorldPanel() {
    // A toggle during a slide is dropped, not queued, so two slides never write the position at
    // once.
    if (!worldPanel || isWorldPanelMoving)
        return;
    StartRoutine(SlideWorldPanel());
}

// Reads worldPanel unchecked, so the caller must have tested it. With a parent scale of 0.5 the
// panel closes half a canvas width to the left.
float UIController::WorldPanelClosedX() const {
    const Transform* parent = worldPanel->transform().parent();
    const float parentScale = parent ? parent->localScale().x : 1.f;
    return -RectTransform::kCanvasWidth * parentScale;
}

Routine UIController::SlideWorldPanel() {
    isWorldPanelMoving = true;
    // Closing lets the game run again at once, not only once the panel is out of sight.
    if (isWorldPanelOpen)
        SetGameRunning(true);
    RectTransform* rect = worldPanel->GetComponent<RectTransform>();
    const float closedX = WorldPanelClosedX();
    // isWorldPanelOpen still holds the state before the slide here; it flips only after the last
    // frame.
    const float from = isWorldPanelOpen ? 0.f : closedX;
    const float to = isWorldPanelOpen ? closedX : 0.f;
    float elapsed = 0.f;
    while (elapsed < kWorldPanelSlideSeconds) {
        // Real frame time: the panel must also move while something else holds the game still.
        elapsed += Time::unscaledDeltaTime();
        if (rect) {
            rect->anchoredPosition.x =
                Mathf::Lerp(from, to, Mathf::Clamp01(elapsed / kWorldPanelSlideSeconds));
        }
        co_await NextFrame();
    }
    if (rect)
        rect->anchoredPosition.x = to;
    isWorldPanelOpen = !isWorldPanelOpen;
    // While the world guidance runs, the game keeps going behind the open panel.
    if (isWorldPanelOpen && !IsWorldPanelGuidanceRunning())
        SetGameRunning(false);
    isWorldPanelMoving = false;
}

void UIController::LoadWorld(int id) {
    const int owned = StoredWorldInt(SaveKeys::IsWorldBuy, id, 0);
    Debug::Log("LoadWorld ", id, " is_world_buy_ ", owned);
    if (id == worldId)
        return;
    // World 0 needs no purchase.
    if (id != 0 && owned != 1)
        return;
    if (id < 0 || static_cast<size_t>(id) >= worlds.size())
        return;
    Debug::Log("LoadWorld: moving to world ", id);
    SetGameRunning(true);
    PrefStore& prefs = gameObject().engine().prefs();
    prefs.SetInt(SaveKeys::LastLoadedWorld, id);
    if (GameController::Instance)
        GameController::Instance->SaveQuitTime();
    if (TransitionController::Instance) {
        TransitionController::Instance->ChangeScene(kGameSceneIndex);
    } else {
        // A scene without the cover still moves; it only does so without the animation.
        gameObject().engine().scenes().LoadScene(kGameSceneIndex);
    }
}

}  // namespace ac
