#pragma once

#include <climits>
#include <string>

#include "colony/TargetController.h"
#include "hazards/AntEater.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/MemoryPrefStore.h"
#include "popups/PopupController.h"
#include "support/GameHarness.h"

namespace ac::hazardtest {

// A colony of `ants` in the first world, past the ant eater's spawn level and the trap lesson,
// on the largest first-world food (it outlasts a visit).
inline void TrainedColony(MemoryPrefStore& prefs, int ants) {
    prefs.SetInt("AntCount_World_0", ants);
    prefs.SetInt("AntLevel_World_0", ants);
    prefs.SetInt("game_level", 5);
    prefs.SetInt("ate_food_w0", 2);
    prefs.SetInt("complate_guidance_trap", 1);
}

inline GameHarnessOptions On(MemoryPrefStore& prefs) {
    GameHarnessOptions o;
    o.prefs = &prefs;
    return o;
}

inline TargetController& TC() {
    return *TargetController::instance;
}

inline AntEater& Eater() {
    return *TargetController::instance->GetAnteater();
}

inline bool Present() {
    return TC().AntEater->activeSelf();
}

inline int LastPopup() {
    return PopupController::instance->lastPopup;
}

inline bool TrapPopupOpen() {
    return LastPopup() == static_cast<int>(PopupType::TRAP);
}

inline bool AllWait() {
    return TC().isAntEaterActive && TC().waitingAntCount >= int(TC().AntList.size());
}

inline bool Sorted() {
    return TC().totalCargoCount != INT_MAX;
}

// Brings the next visit within `seconds` and steps until the ant eater is there.
inline bool VisitWithin(GameHarness& h, int seconds) {
    TC().CancelInvokeAntEater(seconds);
    return h.StepUntil(Present, (seconds + 1) * 60);
}

// Lost-ant markers on screen.
inline int Markers(GameHarness& h) {
    GameObject* parent = h.Find("ReduceAntImageParent");
    if (!parent)
        return -1;
    int n = 0;
    for (Transform* child : parent->transform().children()) {
        if (!child->gameObject().destroyPending())
            ++n;
    }
    return n;
}

}  // namespace ac::hazardtest
