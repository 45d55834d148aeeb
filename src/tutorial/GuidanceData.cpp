/*
 * Stores which tutorial steps are done and closes a step once the player has answered it. Every
 * Set...Value first passes through Complete, which refuses while text is being typed; then the
 * flag is saved, the bottom area and the ants are restored, and the overlay is hidden last. The
 * upgrade steps and the chest steps share a helper each, while the tap and world steps have
 * endings of their own. The tutorial queue learns of a finished step by polling these values; only
 * the first world screen calls the queue itself, to request the second.
 */
#include "tutorial/GuidanceData.h"

#include "economy/UIController.h"
#include "hazards/TextTyper.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "popups/PopupController.h"
#include "services/EventTrackController.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

GuidanceData::GuidanceData()
    : IsSpeedGuidanceCompletedKey(SaveKeys::IsSpeedGuidanceCompleted),
      IsWorkerGuidanceCompletedKey(SaveKeys::IsWorkerGuidanceCompleted),
      IsPowerGuidanceCompletedKey(SaveKeys::IsPowerGuidanceCompleted),
      IsTapMechanicCompletedKey(SaveKeys::IsTapGuidanceCompleted),
      Isx2GoldGuidanceCompletedKey(SaveKeys::IsX2GoldGuidanceCompleted),
      Isx2SpeedGuidanceCompletedKey(SaveKeys::IsX2SpeedGuidanceCompleted),
      IsAntForceGuidanceCompletedKey(SaveKeys::IsAntForceGuidanceCompleted),
      IsWorldTransitionGuidenceCompletedKey(SaveKeys::IsWorldTransitionGuidenceCompleted),
      IsOpenWorldGuidenceCompletedKey(SaveKeys::IsOpenWorldGuidenceCompleted) {}

void GuidanceData::Awake() {
    SingleInstance::Awake();
    // The world steps' IsFinished tests these two members and not the keys, so a step finished in
    // an earlier session has to be loaded here or its overlay would show again.
    IsWorldTransitionGuidenceCompleted = IsSet(IsWorldTransitionGuidenceCompletedKey);
    IsOpenWorldGuidenceCompleted = IsSet(IsOpenWorldGuidenceCompletedKey);
}

bool GuidanceData::IsSet(const std::string& key) const {
    // A key that was never saved reads as 0 and so counts as open. A saved 2 would count as open
    // too, since only 1 matches.
    return gameObject().engine().prefs().GetInt(key, 0) == 1;
}

void GuidanceData::SetFlag(const std::string& key, int value) {
    gameObject().engine().prefs().SetInt(key, value);
}

bool GuidanceData::GetWorldTransitionGuidanceValue() {
    // The key can only raise the member, never lower it: with the member true and the key at 0,
    // the answer stays true.
    if (IsSet(IsWorldTransitionGuidenceCompletedKey))
        IsWorldTransitionGuidenceCompleted = true;
    return IsWorldTransitionGuidenceCompleted;
}

bool GuidanceData::GetOpenWorldGuidanceValue() {
    if (IsSet(IsOpenWorldGuidenceCompletedKey))
        IsOpenWorldGuidenceCompleted = true;
    return IsOpenWorldGuidenceCompleted;
}

bool GuidanceData::TextDone() const {
    // With no typewriter there is no text to wait for, so the step may be completed at once.
    return !TextTyper::instance || TextTyper::instance->isCompleted;
}

bool GuidanceData::Complete(const std::string& key) {
    // Leaving before the write keeps the step open, so a later call with the same key can still
    // complete it.
    if (!TextDone())
        return false;
    SetFlag(key, 1);
    return true;
}

void GuidanceData::CompleteButtonStep(const std::string& key) {
    if (!Complete(key))
        return;
    // The flag is already saved at this point. If the refresh requests this same step again,
    // TriggerGuidence finds its flag at 1 and drops the request.
    if (UIController::instance)
        UIController::instance->ControlButtonInteractable();
    UndoGuidenceChanges();
    if (GuidanceController::instance)
        GuidanceController::instance->DeactivateBottomGuidanceCanvas();
}

void GuidanceData::CompleteChestStep(const std::string& key) {
    if (!Complete(key))
        return;
    UndoGuidenceChanges();
    if (GuidanceController::instance)
        GuidanceController::instance->DeactivateChestGuidanceCanvas();
}

void GuidanceData::SetSpeedGuidanceValue() {
    CompleteButtonStep(IsSpeedGuidanceCompletedKey);
}

void GuidanceData::SetWorkerGuidanceValue() {
    CompleteButtonStep(IsWorkerGuidanceCompletedKey);
}

void GuidanceData::SetPowerGuidanceValue() {
    CompleteButtonStep(IsPowerGuidanceCompletedKey);
}

void GuidanceData::SetTapGuidanceValue() {
    if (!Complete(IsTapMechanicCompletedKey))
        return;
    // The clicker button is switched on only after Complete succeeds, so a tap that arrives while
    // the lesson's text is still being typed does not bring it up.
    if (UIController::instance && UIController::instance->ClickerButton)
        UIController::instance->ClickerButton->SetActive(true);
    UndoGuidenceChanges();
    if (GuidanceController::instance)
        GuidanceController::instance->DeactivateBottomGuidanceCanvas();
}

void GuidanceData::Setx2GoldGuidanceValue() {
    CompleteChestStep(Isx2GoldGuidanceCompletedKey);
}

void GuidanceData::Setx2SpeedGuidanceValue() {
    CompleteChestStep(Isx2SpeedGuidanceCompletedKey);
}

void GuidanceData::SetAntForceGuidanceValue() {
    CompleteChestStep(IsAntForceGuidanceCompletedKey);
}

void GuidanceData::SetWorldTransitionGuidanceValue() {
    if (!Complete(IsWorldTransitionGuidenceCompletedKey))
        return;
    // The member must be set along with the key, because WorldSampleGuidanceAction::IsFinished
    // looks at the member alone; without it the queue would stay on this step.
    IsWorldTransitionGuidenceCompleted = true;
    TrackWorldStep(/*openWorld=*/false);
    UndoGuidenceChanges();
    if (GuidanceController::instance)
        GuidanceController::instance->DeactivateWorldGuidanceCanvas();
    // The first screen may still be the queue's current action here. One Update then clears it and
    // the next one starts the second screen, so the two do not overlap.
    if (GuidanceListController::Instance)
        GuidanceListController::Instance->TriggerOpenWorldGuidence();
}

void GuidanceData::SetOpenWorldGuidanceValue() {
    if (!Complete(IsOpenWorldGuidenceCompletedKey))
        return;
    IsOpenWorldGuidenceCompleted = true;
    TrackWorldStep(/*openWorld=*/true);
    UndoGuidenceChanges();
    if (GuidanceController::instance)
        GuidanceController::instance->DeactivateOpenWorldGuidanceCanvas();
}

void GuidanceData::TrackWorldStep(bool openWorld) {
    EventTrackController* events = EventTrackController::instance;
    if (!events)
        return;
    if (openWorld)
        events->TrackOpenWorldGuidenceCompleted();
    else
        events->TrackWorldTransitionGuidenceCompleted();
}

void GuidanceData::UndoGuidenceChanges() {
    // Reverses what each action's Start did: the bottom area comes back and the ants leave
    // "Default". The ants are set walking even when there is no popup controller.
    PopupController* popups = PopupController::instance;
    if (popups && popups->bottomButtonsArea)
        popups->bottomButtonsArea->SetActive(true);
    GuidanceController::PlayOnEveryAnt("ANT-WALK");
}

}  // namespace ac
