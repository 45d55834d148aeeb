#include "boosts/ClickerController.h"

#include "boosts/BoostController.h"
#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "popups/ColonyHalt.h"
#include "popups/PopupController.h"
#include "services/EventTrackController.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

namespace {
bool AntEaterShown() {
    const TargetController* colony = TargetController::instance;
    return colony && colony->AntEater && colony->AntEater->activeInHierarchy();
}
}  // namespace

float ClickerController::ClickerAntSpeed() const {
    if (IsColonyHalted())
        return 0.f;
    return clickerAntSpeed;
}

void ClickerController::SetClickerAntSpeed() {
    if (clickerAnimator)
        clickerAnimator->SetTrigger("Pressed");
    CountTowardLesson();
    CountTowardEvent();

    // Past the ceiling a tap sets the bonus back to it, so quick taps swing between 0.20 and
    // 0.25 and the bonus never goes beyond.
    if (clickerAntSpeed > kCeiling)
        clickerAntSpeed = kCeiling;
    else
        clickerAntSpeed = ClickerAntSpeed() + kTapStep;

    if (reduceSpeedRoutine)
        StopRoutine(reduceSpeedRoutine);
    else
        TargetController::SetRosterTrails(true);
    reduceSpeedRoutine = ReduceClickerAntSpeed();
}

void ClickerController::CountTowardLesson() {
    PrefStore& prefs = gameObject().engine().prefs();
    if (prefs.GetInt(SaveKeys::IsTapGuidanceCompleted, 0) == 1)
        return;
    ++totalTapCountForGuidance;
    // The lesson may refuse while its text is still typing, so every later tap asks again.
    if (totalTapCountForGuidance >= kTapsForLesson && GuidanceData::Instance)
        GuidanceData::Instance->SetTapGuidanceValue();
}

void ClickerController::CountTowardEvent() {
    PrefStore& prefs = gameObject().engine().prefs();
    if (prefs.GetInt(SaveKeys::TapMechanicCompleted, 0) != 0)
        return;
    ++totalTapCount;
    if (totalTapCount != kTapsForEvent)
        return;
    prefs.SetInt(SaveKeys::TapMechanicCompleted, 1);
    if (EventTrackController::instance)
        EventTrackController::instance->TrackTapMechanicCompleted();
}

RoutineHandle ClickerController::ReduceClickerAntSpeed() {
    return StartRoutine(ReduceSpeed());
}

Routine ClickerController::ReduceSpeed() {
    // A tap's bonus holds for one period before the first step takes it down, so quick taps add
    // up in whole steps of 0.05 and one tap is gone after five steps. A popup or a tutorial step
    // reads the bonus as 0, which ends the drain at once or at its next step.
    while (ClickerAntSpeed() > kDrainedBelow) {
        co_await Seconds(kDrainPeriod);
        clickerAntSpeed = ClickerAntSpeed() - kDrainStep;
    }
    if (!BoostController::instance || !BoostController::instance->speedBoostIsActive)
        TargetController::SetRosterTrails(false);
    clickerAntSpeed = 0.f;
    reduceSpeedRoutine = {};
}

void ClickerController::TriggerTapGuidance() {
    StartRoutine(TapGuidanceRoutine());
}

bool ClickerController::ScreenBusy() const {
    return AntEaterShown() || IsColonyHalted();
}

Routine ClickerController::TapGuidanceRoutine() {
    while (ScreenBusy())
        co_await Seconds(kLessonRetrySeconds);
    const bool done =
        gameObject().engine().prefs().GetInt(SaveKeys::IsTapGuidanceCompleted, 0) == 1;
    if (!done && GuidanceListController::Instance)
        GuidanceListController::Instance->TriggerGuidence(kTapLessonIndex);
}

}  // namespace ac
