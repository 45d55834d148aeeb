#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class Animator;

// The tap bonus. Each press of the HUD's tap button (SetClickerAntSpeed) raises the speed bonus
// that every ant adds to its walking distance per frame, lights the roster's trails and restarts
// the drain, which takes the bonus back down by 0.01 every 0.1 seconds. The first taps after a
// scene load also count toward the tap lesson (GuidanceData::SetTapGuidanceValue) and the
// one-time analytics event (EventTrackController::TrackTapMechanicCompleted). The chest
// controller asks for the tap lesson through TriggerTapGuidance.
class ClickerController : public SingleInstance<ClickerController, InstanceRule::LatestWins> {
public:
    // Latest wins.
    float clickerAntSpeed = 0.f;
    RoutineHandle reduceSpeedRoutine;
    int totalTapCount = 0;                // toward the analytics event; not saved
    int totalTapCountForGuidance = 0;     // toward the tap lesson; not saved
    Animator* clickerAnimator = nullptr;  // the tap button's, with the trigger "Pressed"

    static constexpr float kTapStep = 0.05f;
    static constexpr float kCeiling = 0.2f;  // above this a tap drops the bonus back to it
    static constexpr float kDrainStep = 0.01f;
    static constexpr float kDrainPeriod = 0.1f;
    // What single-precision steps leave over after the last step counts as drained.
    static constexpr float kDrainedBelow = 0.001f;
    static constexpr int kTapsForEvent = 10;
    static constexpr int kTapsForLesson = 20;
    static constexpr float kLessonRetrySeconds = 3.f;
    static constexpr int kTapLessonIndex = 3;

    // The bonus added to every ant's walking distance per frame: 0 while a popup or a tutorial
    // step is showing.
    [[nodiscard]] float ClickerAntSpeed() const;
    // One tap of the tap button.
    void SetClickerAntSpeed();
    // Starts the drain of the bonus.
    RoutineHandle ReduceClickerAntSpeed();
    // Asks the tutorial for the tap lesson once the screen is free.
    void TriggerTapGuidance();

private:
    Routine ReduceSpeed();
    Routine TapGuidanceRoutine();
    void CountTowardLesson();
    void CountTowardEvent();
    [[nodiscard]] bool ScreenBusy() const;
};

}  // namespace ac
