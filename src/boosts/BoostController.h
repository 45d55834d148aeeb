#pragma once

// Boosts and interaction: the timed boosts and the tap bonus.
//
// Flow: the reward dispatch (AdController::GiveReward) calls BoostController::TriggerTimer with
// the popup's `triggerTimeId`; the roster calls it with WORKER_BOOST and the troop size when it
// sends an ant-force troop. A timed boost starts one CooldownTimer routine that counts down on
// scaled time, fills its ring on the HUD each frame and switches the boost off at 0. The gold
// account reads `goldBoostIsActive`, the ant agent and the roster read `speedBoostIsActive`; the
// speed boost switches the trails of the roster's ants on and off (MoveAnt::ActivateTrial).
// The tap button calls ClickerController::SetClickerAntSpeed (ClickerController.h).

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class GameObject;
class Image;
class Label;

// Index of a boost timer, as popups carry it in `triggerTimeId`.
enum class Boost_Type { GOLD_BOOST = 0, SPEED_BOOST = 1, WORKER_BOOST = 2 };

class BoostController : public SingleInstance<BoostController, InstanceRule::LatestWins> {
public:
    // Latest wins.

    // Double gold. `goldBoostTimer` is the total length of the running boost (0 while off);
    // the time left lives in the countdown.
    bool goldBoostIsActive = false;
    float goldBoostTimer = 0.f;
    RoutineHandle goldBoostRoutine;
    GameObject* GoldTimerProgressParent = nullptr;
    Image* GoldTimerProgress = nullptr;

    // Double speed, the same way.
    bool speedBoostIsActive = false;
    float speedBoostTimer = 0.f;
    RoutineHandle speedBoostRoutine;
    GameObject* SpeedTimerProgressParent = nullptr;
    Image* SpeedTimerProgress = nullptr;

    // The ant-force indicator: "+" n " Ants".
    GameObject* WorkerBoostIcon = nullptr;
    Label* WorkerCountText = nullptr;

    // Each win adds this much to the boost's total.
    static constexpr float kBoostSeconds = 60.f;

    // Starts or extends a timed boost, or shows the ant-force indicator with `workerCount` ants.
    // Any index other than 0, 1 or 2 does nothing.
    void TriggerTimer(int index, int workerCount);
    // Counts `timer` seconds of scaled time down, filling the boost's ring, then ends the boost.
    Routine CooldownTimer(float timer, Boost_Type boost_Type);

    // The share of the running boost that is left, as its ring shows it (0 while off).
    [[nodiscard]] float RingFill(Boost_Type boost_Type) const;

private:
    void StartTimed(bool& active, float& total, RoutineHandle& routine, GameObject* ringParent,
                    Boost_Type type);
};

}  // namespace ac
