#pragma once

#include "popups/PopupType.h"

namespace ac {

// What the chests need of the tutorial and the tap mechanic, in one place: the three chest
// lessons' saved flags and the hooks through which the tutorial (GuidanceData,
// GuidanceListController, GuidanceController) and the tap lesson (ClickerController) are reached.
namespace ChestLessons {

// The lesson of a chest boost (GOLD2X, SPEED2X, ANT_FORCE) is done; other rewards have none.
bool Done(PopupType boost);
bool AllDone();
// The chest lesson index of a boost: GOLD2X 0, SPEED2X 1, ANT_FORCE 2; -1 for others.
int LessonIndex(PopupType boost);
// Closes the lesson of a boost once its lesson chest was tapped: the tutorial's
// Setx2GoldGuidanceValue, Setx2SpeedGuidanceValue or SetAntForceGuidanceValue, which save the
// flag, send the ants walking again and hide the chest overlay.
void Complete(PopupType boost);
// Queues the lesson of a boost when it is not done (the tutorial queue's TriggerChestGuidence).
void QueueIfNotDone(PopupType boost);
// The bottom or the trap overlay is showing (the tutorial's isGuidenceActive): chests ignore
// taps. The chest overlay itself leaves them tappable, since the chest is what it points at.
bool OverlayShowing();
// Every tap on a SPEED2X chest starts the tap lesson's trigger (ClickerController's
// TriggerTapGuidance).
void StartTapLesson();

}  // namespace ChestLessons

}  // namespace ac
