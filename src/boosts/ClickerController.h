#pragma once

#include "platform/SingleInstance.h"
#include "popups/PopupController.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

// Stand-in for the tap mechanic until it is built: it holds the tap bonus and reads it as 0
// while a popup or a tutorial step is showing. Taps, the drain and the trails come with the real
// component; nothing raises the bonus yet.
class ClickerController : public Component {
public:
    // Latest wins.
    static inline ClickerController* instance = nullptr;

    float clickerAntSpeed = 0.f;

    void Awake() override { Publish(instance, this, InstanceRule::LatestWins); }
    void OnDestroy() override { Unpublish(instance, this); }

    // The bonus added to every ant's walking distance per frame.
    float ClickerAntSpeed() const {
        if (PopupController::instance && PopupController::instance->lastPopup != -1)
            return 0.f;
        if (GuidanceListController::Instance && GuidanceListController::Instance->currentAction)
            return 0.f;
        return clickerAntSpeed;
    }
};

}  // namespace ac
