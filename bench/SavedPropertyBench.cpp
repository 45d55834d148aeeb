// Reads of the colony's per-world saved properties, as game code makes them on every access:
// the current world first, then the world's key, straight from the store.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "AllocCounter.inc"
#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

using namespace ac;

void BM_PerWorldPropertyRead(benchmark::State& state) {
    MemoryPrefStore prefs;
    // A store about the size of a played save.
    for (int w = 0; w < 5; ++w) {
        for (const char* p :
             {"CargoCount_World_", "SpeedLevel_World_", "TrapCount_World_", "TrapLevel_World_",
              "AntCount_World_", "AntLevel_World_", "ate_food_w", "is_world_completed_",
              "is_world_buyable_", "is_world_buy_"}) {
            prefs.SetInt(std::string(p) + std::to_string(w), w + 3);
        }
    }
    prefs.SetInt("last_loaded_world", 2);
    HeadlessBackend backend;
    Engine engine({&prefs, &backend, nullptr, 1});
    TargetController& tc = engine.CreateObject("TargetController").AddComponent<TargetController>();
    long long before = bench::g_allocations.load();
    long long reads = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tc.AntCount());
        ++reads;
    }
    state.counters["allocs_per_read"] =
        double(bench::g_allocations.load() - before) / double(reads);
}
BENCHMARK(BM_PerWorldPropertyRead);

}  // namespace

BENCHMARK_MAIN();
