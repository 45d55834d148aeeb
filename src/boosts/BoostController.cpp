/*
 * Runs the gold and speed boosts as countdowns and shows the worker boost as a caption and icon.
 * TriggerTimer picks the boost, and StartTimed raises its total and replaces its routine.
 * CooldownTimer then drains a local count, drawing the ring against the shared total, and finally
 * resets the flag, total and handle that StartTimed set.
 */
#include "boosts/BoostController.h"

#include <string>

#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

void BoostController::TriggerTimer(int index, int workerCount) {
    switch (index) {
        case static_cast<int>(Boost_Type::GOLD_BOOST):
            StartTimed(goldBoostIsActive, goldBoostTimer, goldBoostRoutine, GoldTimerProgressParent,
                       Boost_Type::GOLD_BOOST);
            break;
        case static_cast<int>(Boost_Type::SPEED_BOOST):
            TargetController::SetRosterTrails(true);
            StartTimed(speedBoostIsActive, speedBoostTimer, speedBoostRoutine,
                       SpeedTimerProgressParent, Boost_Type::SPEED_BOOST);
            break;
        case static_cast<int>(Boost_Type::WORKER_BOOST):
            if (WorkerCountText)
                WorkerCountText->text = "+" + std::to_string(workerCount) + " Ants";
            if (WorkerBoostIcon)
                WorkerBoostIcon->SetActive(true);
            break;
        default:
            break;
    }
}

// A win while the boost runs adds to the total and restarts the countdown from the new total;
// the seconds already spent are not taken off, so the ring fills up again.
void BoostController::StartTimed(bool& active, float& total, RoutineHandle& routine,
                                 GameObject* ringParent, Boost_Type type) {
    active = true;
    // A first win gives 60. A second one 20 seconds later makes the total 120 and counts down from
    // 120, not 100.
    total += kBoostSeconds;
    if (ringParent)
        ringParent->SetActive(true);
    // The old countdown must stop first, or it would reach 0 earlier and switch off the extended
    // boost.
    if (routine)
        StopRoutine(routine);
    routine = StartRoutine(CooldownTimer(total, type));
}

Routine BoostController::CooldownTimer(float timer, Boost_Type boost_Type) {
    const bool gold = boost_Type == Boost_Type::GOLD_BOOST;
    float left = timer;
    // A frame of the countdown is taken in the wait's condition, without resuming the routine.
    co_await StepEachFrame([&] {
        if (!(left > 0.f))
            return false;
        // The frame that takes the count to 0 or below still returns true; the check above ends
        // the wait on the next one.
        left -= Time::deltaTime();
        Image* ring = gold ? GoldTimerProgress : SpeedTimerProgress;
        const float total = gold ? goldBoostTimer : speedBoostTimer;
        if (ring && total > 0.f)
            ring->fillAmount = left / total;
        return true;
    });
    if (gold) {
        if (GoldTimerProgressParent)
            GoldTimerProgressParent->SetActive(false);
        goldBoostRoutine = {};
        // Clearing the total makes the next win start at 60 again instead of adding to the
        // finished boost.
        goldBoostTimer = 0.f;
        goldBoostIsActive = false;
    } else {
        if (SpeedTimerProgressParent)
            SpeedTimerProgressParent->SetActive(false);
        speedBoostRoutine = {};
        speedBoostTimer = 0.f;
        speedBoostIsActive = false;
        TargetController::SetRosterTrails(false);
    }
}

float BoostController::RingFill(Boost_Type boost_Type) const {
    const bool gold = boost_Type == Boost_Type::GOLD_BOOST;
    const bool active = gold ? goldBoostIsActive : speedBoostIsActive;
    const Image* ring = gold ? GoldTimerProgress : SpeedTimerProgress;
    // The ring image keeps its last fill after the boost ends, so the active flag decides whether
    // it counts.
    return active && ring ? ring->fillAmount : 0.f;
}

}  // namespace ac
