// Cost of the preference reads the game makes every frame, and of a commit.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/PrefKey.h"
#include "platform/SqlitePrefStore.h"

// Counts heap allocations so that each benchmark can show it makes none. GCC takes the replaced
// operators for a mismatch of new and free once they are inlined, so that warning is off here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocations{0};

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// A store on disk with about as many keys as a player who has seen every world.
class Fixture {
public:
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "antcolony-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        store_ = ac::SqlitePrefStore::Open(dir_ / "prefs.sqlite3").store;
        if (!store_)
            std::abort();
        const char* perWorld[] = {"CargoCount_World_", "SpeedLevel_World_",   "TrapCount_World_",
                                  "TrapLevel_World_",  "AntCount_World_",     "AntLevel_World_",
                                  "ate_food_w",        "is_world_completed_", "is_world_buy_"};
        for (const char* prefix : perWorld) {
            for (int w = 0; w < 5; ++w)
                store_->SetInt(ac::PrefKey(prefix, w).view(), w + 1);
        }
        const char* global[] = {"last_loaded_world",
                                "total_ate_food",
                                "total_ants",
                                "game_level",
                                "complate_guidance_trap",
                                "isQuitFoodTracked",
                                "policy_agree",
                                "Tap_Mechanic_Completed",
                                "IS_SPEED_GUIDENCE_COMPLETED",
                                "IS_WORKER_GUIDENCE_COMPLETED",
                                "IS_POWER_GUIDENCE_COMPLETED",
                                "IS_TAP_GUIDENCE_COMPLETED",
                                "IS_X2GOLD_GUIDENCE_COMPLETED"};
        for (const char* key : global)
            store_->SetInt(key, 1);
        store_->SetInt("last_loaded_world", 2);
        store_->SetFloat("total_gold", 12345.f);
        store_->SetString("quit_time", "-8585201048954775808");
        store_->Flush();
    }
    ~Fixture() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    ac::SqlitePrefStore& store() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<ac::SqlitePrefStore> store_;
};

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_GetIntByView(benchmark::State& state) {
    Fixture f;
    std::string_view key = "total_ants";
    long long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store().GetInt(key, 1));
    }
    ReportAllocations(state, before);
    state.counters["keys"] = static_cast<double>(f.store().values().size());
}
BENCHMARK(BM_GetIntByView);

// What a per-world property does on every access: find the world, build its key, read it.
void BM_PerWorldRead(benchmark::State& state) {
    Fixture f;
    long long before = gAllocations.load();
    for (auto _ : state) {
        int world = f.store().GetInt("last_loaded_world", 0);
        ac::PrefKey key("AntCount_World_", world);
        benchmark::DoNotOptimize(f.store().GetInt(key.view(), 1));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PerWorldRead);

// A string read returns its own copy: a value longer than the small-string buffer, as "quit_time"
// is, costs one allocation (and shows the counter above counts).
void BM_GetLongString(benchmark::State& state) {
    Fixture f;
    long long before = gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store().GetString("quit_time"));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_GetLongString);

// A frame's worth of changes written back: one key, and every key.
void BM_CommitOneKey(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) {
        f.store().SetInt("total_ants", ++i);
        f.store().Flush();
    }
}
BENCHMARK(BM_CommitOneKey);

void BM_CommitAllKeys(benchmark::State& state) {
    Fixture f;
    std::vector<std::string> keys;
    for (const auto& [key, value] : f.store().values())
        keys.push_back(key);
    int i = 0;
    for (auto _ : state) {
        ++i;
        for (const std::string& key : keys)
            f.store().SetInt(key, i);
        f.store().Flush();
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_CommitAllKeys);

}  // namespace

BENCHMARK_MAIN();
