#pragma once

// The simulator tests' colony at the ant eater: past the trap lesson, on the largest first-world
// food, with gold for a trap. `RunAtTheAntEater` plays it for a while with the ant eater coming
// every 30 seconds; `PrepareAntEaterColony` only writes the save, for callers that run it
// themselves.

#include "colony/TargetController.h"
#include "platform/MemoryPrefStore.h"
#include "platform/PrefStore.h"
#include "sim/Simulation.h"

namespace ac {

inline void PrepareAntEaterColony(PrefStore& prefs, int ants) {
    prefs.SetInt("AntCount_World_0", ants);
    prefs.SetInt("AntLevel_World_0", ants);
    prefs.SetInt("game_level", 3);
    prefs.SetInt("ate_food_w0", 2);
    prefs.SetInt("complate_guidance_trap", 1);
    prefs.SetFloat("total_gold", 5000.f);
}

// Runs `policy` for `minutes` on that colony of `ants` and returns what `read(sim, prefs)` makes
// of the finished run.
template <class Read>
auto RunAtTheAntEater(Autoplayer::Policy policy, int ants, int minutes, Read read) {
    MemoryPrefStore prefs;
    PrepareAntEaterColony(prefs, ants);
    SimulationOptions o;
    o.hours = minutes / 60.0;
    o.policy = policy;
    o.prefs = &prefs;
    Simulation sim(o);
    TargetController::instance->CancelInvokeAntEater(30);
    sim.Run();
    return read(sim, prefs);
}

}  // namespace ac
