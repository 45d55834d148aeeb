// Frames of the whole game scene as the simulator steps them: a maximal colony (50 ants at speed
// level 50 and strength 8, with a troop of boosted ants under way) and a fresh install. Reports
// simulated seconds per wall-clock second and heap allocations per frame; a steady frame must
// allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "AllocCounter.h"
#include "AllocCounter.inc"
#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "services/GameSettings.h"
#include "sim/Simulation.h"
#include "state/GameData.h"

namespace {

using namespace ac;

constexpr int kFramesPerSecond = 60;
// A troop makes one quick trip with a full load and leaves; a new one every ten seconds keeps
// one under way.
constexpr int kTroopEveryFrames = 10 * kFramesPerSecond;

void MakeMaximalColony(MemoryPrefStore& prefs) {
    prefs.SetInt("AntCount_World_0", 50);
    prefs.SetInt("AntLevel_World_0", 50);
    prefs.SetInt("SpeedLevel_World_0", 50);
    prefs.SetInt("CargoCount_World_0", 8);
    prefs.SetInt("total_ants", 50);
}

// Keeps the colony working for the whole benchmark: the ant eater, which stops it until a
// trap is used, is tuned out of reach the way its remote setting would.
void KeepAntEaterAway() {
    if (GameData::instance)
        GameData::instance->GameSettings()->anteater_Spawn_Level = 1 << 30;
}

// Steps one frame of the simulation per iteration and reports the figures. The idle player
// keeps the colony as it is: it only closes the level-end popup so that food follows food.
void StepAndReport(benchmark::State& state, Simulation& sim, bool troops) {
    const long long before = bench::g_allocations.load();
    long long frames = 0, cleanFrames = 0, fewest = -1;
    for (auto _ : state) {
        const long long at = bench::g_allocations.load(std::memory_order_relaxed);
        if (troops && frames % kTroopEveryFrames == 0)
            TargetController::instance->AddBoostedAnt();
        sim.StepFrame();
        const long long n = bench::g_allocations.load(std::memory_order_relaxed) - at;
        cleanFrames += n == 0;
        fewest = fewest < 0 ? n : std::min(fewest, n);
        ++frames;
    }
    const double allocs = double(bench::g_allocations.load() - before);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(double(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = allocs / double(frames);
    // A steady frame (no ant setting out, no food loading) allocates nothing: the fewest
    // allocations of any frame must be 0, and most frames are free of them.
    state.counters["fewest_allocs_in_a_frame"] = double(fewest);
    state.counters["alloc_free_frames_pct"] = 100.0 * double(cleanFrames) / double(frames);
}

void BM_MaximalColonyFrame(benchmark::State& state) {
    MemoryPrefStore prefs;
    MakeMaximalColony(prefs);
    SimulationOptions o;
    o.policy = Autoplayer::Policy::Idle;
    o.prefs = &prefs;
    Simulation sim(o);
    KeepAntEaterAway();
    // Past the spawning of the 50 ants, into steady walking and biting.
    for (int i = 0; i < 10 * kFramesPerSecond; ++i)
        sim.StepFrame();
    StepAndReport(state, sim, true);
    state.counters["ants"] = double(TargetController::instance->AntList.size());
}
BENCHMARK(BM_MaximalColonyFrame)->Unit(benchmark::kMicrosecond);

void BM_FreshColonyFrame(benchmark::State& state) {
    SimulationOptions o;
    o.policy = Autoplayer::Policy::Idle;
    Simulation sim(o);
    KeepAntEaterAway();
    for (int i = 0; i < 10 * kFramesPerSecond; ++i)
        sim.StepFrame();
    StepAndReport(state, sim, false);
}
BENCHMARK(BM_FreshColonyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
