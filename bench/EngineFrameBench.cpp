// A frame of 100 components, each walking toward a target one fixed step a frame in a routine,
// the way ants walk. Reports the heap allocations per steady frame, which must be zero.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "AllocCounter.inc"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"

namespace {

using namespace ac;

class QuietBackend : public Backend {
public:
    void PlaySound(const AudioClip&, float) override {}
    bool OpenURL(std::string_view) override { return false; }
    NetworkReachability reachability() const override { return NetworkReachability::NotReachable; }
    int screenWidth() const override { return 1080; }
    int screenHeight() const override { return 1920; }
};

class Walker : public Component {
public:
    Routine Walk() {
        for (;;) {
            Vec3 target = transform().position().z > 5.f ? Vec3{0, 0, 0} : Vec3{0, 0, 10};
            while (Vec3::Distance(transform().position(), target) > 0.01f) {
                transform().SetPosition(Vec3::MoveTowards(transform().position(), target, 0.02f));
                co_await NextFrame();
            }
            co_await Seconds(0.5);
        }
    }
    void Start() override { StartRoutine(Walk()); }
};

void BM_FrameOf100WalkingRoutines(benchmark::State& state) {
    MemoryPrefStore prefs;
    QuietBackend backend;
    Engine engine({&prefs, &backend, nullptr, 1});
    for (int i = 0; i < 100; ++i) {
        GameObject& g = engine.CreateObject("ant");
        g.transform().SetPosition({float(i) * 0.1f, 0, float(i % 10)});
        g.AddComponent<Walker>();
    }
    engine.StepFrames(120);  // past the start and the first waits
    long long before = bench::g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.Step();
        ++frames;
    }
    long long allocs = bench::g_allocations.load() - before;
    state.counters["allocs_per_frame"] = double(allocs) / double(frames);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOf100WalkingRoutines);

}  // namespace

BENCHMARK_MAIN();
