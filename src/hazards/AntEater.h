#pragma once

#include "colony/TargetController.h"
#include "platform/GameObject.h"
#include "popups/PopupController.h"

namespace ac {

// Stand-in for the ant eater until it is built. Using a trap releases the waiting ants and ends
// the visit at once; the animations, texts, sounds, eating and the trap popup flow come with the
// real component.
class AntEater : public Component {
public:
    // Stand-in: no trap animation, so the visit ends here instead of at the animation's end.
    void UseTrapButton() {
        InitAntsWithoutStopRoutine();
        gameObject().SetActive(false);
    }

    void InitAntsWithoutStopRoutine() {
        TargetController* tc = TargetController::instance;
        if (!tc)
            return;
        tc->isAntEaterActive = false;
        tc->waitingAntCount = 0;
        tc->AntSpawnWithDelayTrigger(1.f, false);
    }

    // Stand-in: a trap drives the ant eater away at once. With reduceTrapCount one trap is spent
    // from stock (which also releases the ants); otherwise (the free trap) none is.
    void TriggerEndAnimation(bool reduceTrapCount) {
        if (PopupController::instance)
            PopupController::instance->ClosePopup(PopupType::TRAP);
        TargetController* tc = TargetController::instance;
        if (reduceTrapCount && tc) {
            tc->ReduceTrapCount(false);
            return;
        }
        InitAntsWithoutStopRoutine();
        gameObject().SetActive(false);
    }

    // Stand-in: refusing the trap only closes the trap popup; the eating comes with the real
    // component.
    void TriggerEatAnimation() {
        if (PopupController::instance)
            PopupController::instance->ClosePopup(PopupType::TRAP);
    }
};

}  // namespace ac
