// Heap allocations of the maximal colony (50 ants at speed level 50 and strength 8, a troop of
// boosted ants every ten seconds), counted, not timed: once the pools have grown to what the
// colony needs, ten game minutes of trips, bites, deliveries with their gold bursts, stairs
// and troops allocate nothing. Only a food change may allocate: the frame that makes the level
// step of a finished food (the level-end popup opens) and the frame that loads the next one.
#include <gtest/gtest.h>

#include "../../bench/AllocCounter.h"
#include "colony/TargetController.h"
#include "economy/GoldController.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "services/GameSettings.h"
#include "sim/Simulation.h"
#include "state/GameData.h"

namespace ac::testing {
namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr int kTroopEveryFrames = 10 * 60;

struct Tally {
    long long allocations = 0;  // outside the frames of a food change
    int foodChanges = 0;
    int framesWithObjects = 0;  // frames that placed an object: a burst, stairs, a troop's ant
};

Tally StepColony(Simulation& sim, int frames) {
    Tally t;
    Engine& engine = sim.engine();
    for (int f = 0; f < frames; ++f) {
        if (f % kTroopEveryFrames == 0)
            TargetController::instance->AddBoostedAnt();
        const GameObject* food = TargetController::instance->TargetObjectParent;
        const bool stepOwed = TargetController::instance->levelStepOwed;
        const uint64_t made = engine.objectsMade();
        // The ant eater would eat ants and stop the colony until a trap is used: tuned out of
        // reach as its remote setting would, again before every frame, since the remote
        // settings arrive a little after the start.
        GameData::instance->GameSettings()->anteater_Spawn_Level = 1 << 30;
        const long long before = bench::g_allocations.load();
        sim.StepFrame();
        const long long n = bench::g_allocations.load() - before;
        // The level step of a finished food (its level-end popup) and the loading of the next
        // food make a food change.
        const TargetController& tc = *TargetController::instance;
        if (tc.TargetObjectParent != food || (stepOwed && !tc.levelStepOwed)) {
            ++t.foodChanges;
        } else {
            t.allocations += n;
        }
        t.framesWithObjects += engine.objectsMade() != made ? 1 : 0;
    }
    return t;
}

TEST(MaximalColonyAllocations, TenGameMinutesAfterWarmUpAllocateNothingButFoodChanges) {
    MemoryPrefStore prefs;
    prefs.SetInt("AntCount_World_0", 50);
    prefs.SetInt("AntLevel_World_0", 50);
    prefs.SetInt("SpeedLevel_World_0", 50);
    prefs.SetInt("CargoCount_World_0", 8);
    prefs.SetInt("total_ants", 50);
    // The lessons about other worlds are behind the player: following them, the idle player
    // would buy world 1 with the first minute's gold and go on there with a single ant.
    prefs.SetInt("IS_WORLD_TRANSITION_GUIDENCE_COMPLETED", 1);
    prefs.SetInt("IS_OPEN_WORLD_GUIDENCE_COMPLETED", 1);
    SimulationOptions o;
    o.policy = Autoplayer::Policy::Idle;
    o.prefs = &prefs;
    Simulation sim(o);

    // Warm-up: the ants spawn, and the pools of bursts, stairs and troop ants grow. How many
    // troop ants are out at once depends on how troops meet the pauses between foods, so four
    // troops set out together once: more than the ten minutes after have out at any moment.
    StepColony(sim, 5 * kFramesPerMinute);
    for (int i = 0; i < 3; ++i)
        TargetController::instance->AddBoostedAnt();
    StepColony(sim, 10 * kFramesPerMinute);
    const float goldBefore = GoldController::instance->TotalGold();
    const Tally t = StepColony(sim, 10 * kFramesPerMinute);

    EXPECT_EQ(t.allocations, 0);
    EXPECT_EQ(TargetController::instance->AntList.size(), 50u) << "the colony stayed maximal";
    // The minutes were busy: foods eaten, gold paid, objects placed in hundreds of frames.
    EXPECT_GE(t.foodChanges, 2);
    EXPECT_GT(GoldController::instance->TotalGold(), goldBefore);
    EXPECT_GT(t.framesWithObjects, 300);
}

}  // namespace
}  // namespace ac::testing
