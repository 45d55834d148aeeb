#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ac {

class Animator;
class GameObject;
class Label;

// The ant eater, the colony's one hazard. Flow of a visit:
//  - TargetController's repeating "ActivateAntEater" activates this object; its animator's
//    default state (the arrival) then calls PlayAntEaterRoarSound (the announced count and the
//    warn text) and TriggerGuidanceCanvas (the trap lesson on the first visit);
//  - ants coming home wait at the nest (MoveAnt); once all wait, the trap popup opens;
//  - a trap (the popup's use button, the HUD's use-trap button through
//    TargetController::ReduceTrapCount, the rewarded offer through AdController, the trap
//    lesson's use button through GuidanceController::TriggerTrapAnimation) calls
//    TriggerEndAnimation or UseTrapButton: "TrapAnimation" plays and the waiting ants go back to
//    work; the clip's end calls DeactivateObject;
//  - a refusal (the popup's close button) calls TriggerEatAnimation: "EatingA" plays and calls
//    CatchAntRandomly, PlayAntEaterEatSound, InitAnts and, at its end, DeactivateObject.
// The animations' lengths and the times of their calls are set by the content.
class AntEater : public Component {
public:
    static constexpr const char* kEatingState = "EatingA";
    static constexpr const char* kTrapState = "TrapAnimation";
    // Between two ants of one catch run.
    static constexpr float kCatchInterval = 0.2f;

    Animator* anim = nullptr;  // taken from this object on its first frame
    Label* AntEaterWarnText = nullptr;
    GameObject* AntEaterCanvas = nullptr;
    GameObject* WarnImage = nullptr;   // shown while it threatens
    GameObject* SmileImage = nullptr;  // shown once it has eaten
    int reduceAntCount = 0;            // the ants announced; fixed by the roar

    void Start() override;

    // ---- called by the arrival animation ----
    void PlayAntEaterRoarSound();
    void TriggerGuidanceCanvas();
    // ---- the player's answers ----
    void TriggerEatAnimation();
    void TriggerEndAnimation(bool reduceTrapCount);
    void UseTrapButton();
    // ---- called by the eating animation ----
    void CatchAntRandomly();
    void PlayAntEaterEatSound();
    void InitAnts();
    // ---- releases and the end of the visit ----
    void InitAntsWithoutStopRoutine();
    // Ends the visit: the level step a food finished during the visit owes, the use-trap button
    // hidden, the buttons refreshed, the visit schedule restarted with its full period.
    void DeactivateObject();
    void SetAntEaterWarnText();
    void SetAntEaterLoseText();

private:
    Routine CatchAntRoutine();
    void Play(const char* state);
    void CloseTrapPopup();
    void ShowTapButtonInsteadOfUseTrap();
};

}  // namespace ac
