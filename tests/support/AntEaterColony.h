#pragma once

// The simulator tests' colony at the ant eater: past the trap lesson, on the largest first-world
// food, with gold for a trap. The caller runs the simulation and brings the ant eater every
// 30 seconds (`CancelInvokeAntEater(30)`) once the scene is built.

#include "platform/PrefStore.h"

namespace ac {

inline void PrepareAntEaterColony(PrefStore& prefs, int ants) {
    prefs.SetInt("AntCount_World_0", ants);
    prefs.SetInt("AntLevel_World_0", ants);
    prefs.SetInt("game_level", 3);
    prefs.SetInt("ate_food_w0", 2);
    prefs.SetInt("complate_guidance_trap", 1);
    prefs.SetFloat("total_gold", 5000.f);
}

}  // namespace ac
