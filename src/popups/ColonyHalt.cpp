/*
 * Reports a halt when either source says so; neither is changed here.
 */
#include "popups/ColonyHalt.h"

#include "popups/PopupController.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

bool IsColonyHalted() {
    return PopupController::IsAnyOpen() || GuidanceListController::IsStepShowing();
}

}  // namespace ac
