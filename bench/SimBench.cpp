// Frames of the whole game scene as the simulator steps them: a maximal colony (50 ants at speed
// level 50 and strength 8, with a troop of boosted ants under way) and a fresh install. Reports
// frames and simulated seconds per wall-clock second and heap allocations per frame, by kind of
// frame; a steady frame, trips included, must allocate nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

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
constexpr int kFramesPerMinute = 60 * kFramesPerSecond;
// A troop makes one quick trip with a full load and leaves; a new one every ten seconds keeps
// one under way.
constexpr int kTroopEveryFrames = 10 * kFramesPerSecond;

void MakeMaximalColony(MemoryPrefStore& prefs) {
    prefs.SetInt("AntCount_World_0", 50);
    prefs.SetInt("AntLevel_World_0", 50);
    prefs.SetInt("SpeedLevel_World_0", 50);
    prefs.SetInt("CargoCount_World_0", 8);
    prefs.SetInt("total_ants", 50);
    // The lessons about other worlds are behind the player: following them, the idle player
    // would buy world 1 with the first minute's gold and go on there with a single ant.
    prefs.SetInt("IS_WORLD_TRANSITION_GUIDENCE_COMPLETED", 1);
    prefs.SetInt("IS_OPEN_WORLD_GUIDENCE_COMPLETED", 1);
}

// Keeps the colony working for the whole benchmark: the ant eater, which eats ants and stops
// the colony until a trap is used, is tuned out of reach the way its remote setting would. The
// remote settings arrive a little after the start and put the level back: it is set again
// before every frame.
void KeepAntEaterAway() {
    if (GameData::instance)
        GameData::instance->GameSettings()->anteater_Spawn_Level = 1 << 30;
}

// What happened in a frame, most telling first: the food changed (which may allocate: the
// level step of a finished food with its level-end popup, or the loading of the next), an
// object was made or taken from its pool (a new ant, a troop's ant, stairs, a gold burst), a
// routine started (a trip, a bite), or none of these.
enum FrameKind { kFoodChange, kObjectMade, kRoutineStarted, kPlain, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {"food_change", "object_made",
                                                        "routine_started", "plain"};

struct KindTally {
    long long frames = 0;
    long long allocations = 0;
    double seconds = 0.0;  // wall-clock time of those frames
};

// Steps one frame of the simulation per iteration and reports the figures. The idle player
// keeps the colony as it is: it only closes the level-end popup so that food follows food.
void StepAndReport(benchmark::State& state, Simulation& sim, bool troops) {
    Engine& engine = sim.engine();
    const long long before = bench::g_allocations.load();
    long long frames = 0, cleanFrames = 0;
    std::array<KindTally, kKinds> tally{};
    for (auto _ : state) {
        const long long at = bench::g_allocations.load(std::memory_order_relaxed);
        const GameObject* food =
            TargetController::instance ? TargetController::instance->TargetObjectParent : nullptr;
        const bool stepOwed =
            TargetController::instance && TargetController::instance->levelStepOwed;
        const uint64_t made = engine.objectsMade();
        const uint64_t started = engine.routines().startCount();
        if (troops && frames % kTroopEveryFrames == 0)
            TargetController::instance->AddBoostedAnt();
        KeepAntEaterAway();
        const auto t0 = std::chrono::steady_clock::now();
        sim.StepFrame();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
        const long long n = bench::g_allocations.load(std::memory_order_relaxed) - at;
        const GameObject* foodAfter =
            TargetController::instance ? TargetController::instance->TargetObjectParent : nullptr;
        const bool stepMade =
            stepOwed && TargetController::instance && !TargetController::instance->levelStepOwed;
        const FrameKind kind = foodAfter != food || stepMade               ? kFoodChange
                               : engine.objectsMade() != made              ? kObjectMade
                               : engine.routines().startCount() != started ? kRoutineStarted
                                                                           : kPlain;
        tally[kind].frames += 1;
        tally[kind].allocations += n;
        tally[kind].seconds += took.count();
        cleanFrames += n == 0;
        ++frames;
    }
    const double allocs = double(bench::g_allocations.load() - before);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["sim_s_per_s"] =
        benchmark::Counter(double(frames) / kFramesPerSecond, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = allocs / double(frames);
    state.counters["alloc_free_frames_pct"] = 100.0 * double(cleanFrames) / double(frames);
    for (int k = 0; k < kKinds; ++k) {
        const KindTally& t = tally[size_t(k)];
        const std::string name = kKindNames[size_t(k)];
        state.counters[name + "_frames"] = double(t.frames);
        state.counters[name + "_allocs_per_frame"] =
            t.frames ? double(t.allocations) / double(t.frames) : 0.0;
        state.counters[name + "_frames_per_s"] =
            t.seconds > 0.0 ? double(t.frames) / t.seconds : 0.0;
    }
}

// SIMBENCH_FRAMES=N steps exactly N frames per benchmark, so that two runs under an instruction
// counter differ by a known number of frames.
void FixedFrames(benchmark::internal::Benchmark* b) {
    if (const char* v = std::getenv("SIMBENCH_FRAMES"))
        b->Iterations(std::atoll(v));
}

void BM_MaximalColonyFrame(benchmark::State& state) {
    MemoryPrefStore prefs;
    MakeMaximalColony(prefs);
    SimulationOptions o;
    o.policy = Autoplayer::Policy::Idle;
    o.prefs = &prefs;
    Simulation sim(o);
    KeepAntEaterAway();
    // Past the spawning of the 50 ants and the growing of the pools (bursts, stairs, troop
    // ants), into steady walking and biting: as the allocation test of the maximal colony warms
    // up, with four troops setting out together once, so that the pools hold more than the
    // counted frames have out at once.
    for (int i = 0; i < 15 * kFramesPerMinute; ++i) {
        if (i % kTroopEveryFrames == 0)
            TargetController::instance->AddBoostedAnt();
        if (i == 5 * kFramesPerMinute) {
            for (int t = 0; t < 3; ++t)
                TargetController::instance->AddBoostedAnt();
        }
        KeepAntEaterAway();
        sim.StepFrame();
    }
    StepAndReport(state, sim, true);
    state.counters["ants"] = double(TargetController::instance->AntList.size());
}
BENCHMARK(BM_MaximalColonyFrame)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);

void BM_FreshColonyFrame(benchmark::State& state) {
    SimulationOptions o;
    o.policy = Autoplayer::Policy::Idle;
    Simulation sim(o);
    for (int i = 0; i < 10 * kFramesPerSecond; ++i) {
        KeepAntEaterAway();
        sim.StepFrame();
    }
    StepAndReport(state, sim, false);
}
BENCHMARK(BM_FreshColonyFrame)->Unit(benchmark::kMicrosecond)->Apply(FixedFrames);

}  // namespace

BENCHMARK_MAIN();
