#pragma once

#include "popups/PopupType.h"

namespace ac {

// What the chests need of the tutorial and the tap mechanic, in one place: the three chest
// lessons' saved flags and the hooks through which the tutorial and the tap lesson are reached.
// The hooks that have no owner yet are stand-ins and say so.
namespace ChestLessons {

// The lesson of a chest boost (GOLD2X, SPEED2X, ANT_FORCE) is done; other rewards have none.
bool Done(PopupType boost);
bool AllDone();
// The chest lesson index of a boost: GOLD2X 0, SPEED2X 1, ANT_FORCE 2; -1 for others.
int LessonIndex(PopupType boost);
// Closes the lesson of a boost once its lesson chest was tapped. Stand-in for the tutorial's
// Setx2GoldGuidanceValue, Setx2SpeedGuidanceValue and SetAntForceGuidanceValue: it saves the flag
// only, since there is no overlay to close yet.
void Complete(PopupType boost);
// Queues the lesson of a boost when it is not done. Stand-in for the tutorial queue's
// TriggerChestGuidence: there is no queue to show it yet, so this does nothing.
void QueueIfNotDone(PopupType boost);
// A tutorial overlay is showing: chests ignore taps. Reads the tutorial queue's current step
// until the overlays publish their own flag.
bool OverlayShowing();
// Every tap on a SPEED2X chest starts the tap lesson. Stand-in for ClickerController's
// TriggerTapGuidance, which the tap mechanic brings: nothing happens yet.
void StartTapLesson();

}  // namespace ChestLessons

}  // namespace ac
