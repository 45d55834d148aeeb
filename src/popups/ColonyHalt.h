#pragma once

#include "popups/PopupController.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

// The colony holds still (the ants stop, the tap bonus reads 0, no ant eater comes) while a popup
// or a tutorial step is showing. Every controller that pauses for the player asks this.
[[nodiscard]] inline bool IsColonyHalted() {
    return PopupController::IsAnyOpen() || GuidanceListController::IsStepShowing();
}

}  // namespace ac
