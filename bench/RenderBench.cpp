// Frame time of the window build's renderer drawing the game scene with SDL's software renderer
// into a 540 x 960 image: a colony of 50 ants out on the field around a whole food, the HUD on
// top. The still modes hold the scene while it is drawn again and again; the walking modes step
// the game one fixed frame before each draw, as a running game does, and count the draws alone.
// Reports milliseconds and frames per second, heap allocations per drawn frame, and the faces and
// triangles drawn.
//
//   RenderBench [benchmark flags]           the timed benchmarks (OwnFill, SdlFill, OwnFillWalking)
//   RenderBench --screenshot FILE           the benchmark's scene as a PNG, then quit
//   RenderBench --frames N                  draws N frames untimed and prints the counts, for
//                                           instruction counts under callgrind:
//     valgrind --tool=callgrind --toggle-collect='*DrawLoop*' RenderBench --frames 20
//   either of the two, then --sdl-fill      the same with every triangle filled by SDL
//   either of the two, then --walking       the game stepped one frame before each draw (the
//                                           screenshot after kWalkingShotFrames of them)
//   either of the two, then --changes       each frame drawn over the last one where it changed
//                                           alone, as the window draws (OwnFillWalkingChanges
//                                           times that walking)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "AllocCounter.inc"
#include "colony/MoveAnt.h"
#include "content/GameScene.h"
#include "platform/Engine.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlOffscreen.h"
#include "platform/sdl/SdlRenderer.h"
#include "state/SaveKeys.h"

namespace {

using namespace ac;

int AntsOut(Engine& engine) {
    int n = 0;
    for (GameObject* g : engine.objects()) {
        if (g && g->activeInHierarchy() && g->GetComponent<MoveAnt>() &&
            g->transform().position().z > 1.f) {
            ++n;
        }
    }
    return n;
}

// The scene every mode draws: the same seed and steps, so the picture is the same each run.
class BenchScene {
public:
    // fillOwn: triangles filled by our own rasteriser, as the game does; otherwise by SDL.
    // changesOnly: each frame drawn where it differs from the last one alone, as the window does.
    explicit BenchScene(bool fillOwn = true, bool changesOnly = false)
        : engine_({&prefs_, &backend_, &clock_, 1}), target_(540, 960) {
        prefs_.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 50);
        prefs_.SetInt(std::string(SaveKeys::AntLevelWorld) + "0", 50);
        backend_.SetScreenSize(540, 960);
        GameScene::Register(engine_.scenes());
        engine_.scenes().LoadScene(GameScene::kBuildIndex);
        // Until most of the colony has left the nest (they set out one after another).
        for (int i = 0; i < 60 * 60 && AntsOut(engine_) < 45; ++i)
            engine_.Step();
        if (target_.ok()) {
            renderer_ = std::make_unique<SdlRenderer>(target_.renderer());
            if (fillOwn)
                renderer_->DrawTrianglesInto(target_.surface(), nullptr);
            renderer_->Draw(engine_);  // fonts and text textures made once, as in a running game
            renderer_->SetDrawsChangesOnly(changesOnly);
        }
    }
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return target_.error(); }
    void Draw() { renderer_->Draw(engine_); }
    // One fixed game frame: the ants walk on, the same way every run.
    void Step() { engine_.Step(); }
    const SdlRenderer::Stats& stats() const { return renderer_->stats(); }
    int antsOut() { return AntsOut(engine_); }
    bool Save(const char* file, std::string* error) const { return target_.SavePng(file, error); }

private:
    MemoryPrefStore prefs_;
    HeadlessBackend backend_;
    ManualClock clock_;
    Engine engine_;
    SdlOffscreen target_;
    std::unique_ptr<SdlRenderer> renderer_;
};

void BM_SoftwareRender540x960With50Ants(benchmark::State& state, bool fillOwn) {
    BenchScene scene(fillOwn);
    if (!scene.ok()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    const long long before = bench::g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        scene.Draw();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations());
    // Wall-clock figures, as a player would see them.
    state.counters["ms_per_frame"] = seconds * 1e3 / frames;
    state.counters["frames_per_s"] = seconds > 0.0 ? frames / seconds : 0.0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::g_allocations.load() - before) / frames;
    state.counters["ants_out"] = scene.antsOut();
    state.counters["faces"] = static_cast<double>(scene.stats().fieldFaces);
    state.counters["triangles"] = static_cast<double>(scene.stats().triangles);
    state.counters["labels"] = static_cast<double>(scene.stats().labels);
}
// The game's way, and for comparison with every triangle left to SDL_RenderGeometry.
BENCHMARK_CAPTURE(BM_SoftwareRender540x960With50Ants, OwnFill, true)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK_CAPTURE(BM_SoftwareRender540x960With50Ants, SdlFill, false)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The game's frame with the colony walking: one game frame stepped before each draw, the steps
// left out of the time and of the allocations.
void BM_SoftwareRender540x960With50AntsWalking(benchmark::State& state, bool changesOnly) {
    BenchScene scene(true, changesOnly);
    if (!scene.ok()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Step();
        const long long before = bench::g_allocations.load();
        state.ResumeTiming();
        scene.Draw();
        allocations += bench::g_allocations.load() - before;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["ants_out"] = scene.antsOut();
    state.counters["faces"] = static_cast<double>(scene.stats().fieldFaces);
    state.counters["triangles"] = static_cast<double>(scene.stats().triangles);
    state.counters["labels"] = static_cast<double>(scene.stats().labels);
}
BENCHMARK_CAPTURE(BM_SoftwareRender540x960With50AntsWalking, OwnFillWalking, false)
    ->Name("BM_SoftwareRender540x960With50Ants/OwnFillWalking")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
// The window's way: each walking frame drawn over the last where it changed alone.
BENCHMARK_CAPTURE(BM_SoftwareRender540x960With50AntsWalking, OwnFillWalkingChanges, true)
    ->Name("BM_SoftwareRender540x960With50Ants/OwnFillWalkingChanges")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Drawn frames before the walking screenshot is taken.
constexpr int kWalkingShotFrames = 4;

int Screenshot(const char* file, bool fillOwn, bool walking, bool changesOnly) {
    BenchScene scene(fillOwn, changesOnly);
    if (!scene.ok()) {
        std::fprintf(stderr, "RenderBench: %s\n", scene.error().c_str());
        return 1;
    }
    for (int i = 0; i < (walking ? kWalkingShotFrames : 1); ++i) {
        if (walking)
            scene.Step();
        scene.Draw();
    }
    std::string error;
    if (!scene.Save(file, &error)) {
        std::fprintf(stderr, "RenderBench: %s: %s\n", file, error.c_str());
        return 1;
    }
    return 0;
}

// Out of line, so that callgrind can count these frames alone (--toggle-collect='*DrawLoop*').
[[gnu::noinline]] void DrawLoop(BenchScene& scene, long frames) {
    for (long i = 0; i < frames; ++i)
        scene.Draw();
}

int DrawFrames(long frames, bool fillOwn, bool walking, bool changesOnly) {
    BenchScene scene(fillOwn, changesOnly);
    if (!scene.ok()) {
        std::fprintf(stderr, "RenderBench: %s\n", scene.error().c_str());
        return 1;
    }
    long long allocations = 0;
    if (walking) {
        // Each draw its own DrawLoop call, so that callgrind's toggle leaves the steps out.
        for (long i = 0; i < frames; ++i) {
            scene.Step();
            const long long before = bench::g_allocations.load();
            DrawLoop(scene, 1);
            allocations += bench::g_allocations.load() - before;
        }
    } else {
        const long long before = bench::g_allocations.load();
        DrawLoop(scene, frames);
        allocations = bench::g_allocations.load() - before;
    }
    std::printf("frames=%ld%s%s faces=%zu triangles=%zu allocs_per_frame=%.2f\n", frames,
                walking ? " walking" : "", changesOnly ? " changes" : "", scene.stats().fieldFaces,
                scene.stats().triangles,
                static_cast<double>(allocations) / static_cast<double>(frames));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool own = argc >= 3 && (std::strcmp(argv[1], "--screenshot") == 0 ||
                                   std::strcmp(argv[1], "--frames") == 0);
    if (own) {
        bool sdlFill = false;
        bool walking = false;
        bool changesOnly = false;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--sdl-fill") == 0) {
                sdlFill = true;
            } else if (std::strcmp(argv[i], "--walking") == 0) {
                walking = true;
            } else if (std::strcmp(argv[i], "--changes") == 0) {
                changesOnly = true;
            } else {
                std::fprintf(stderr, "RenderBench: unknown option %s\n", argv[i]);
                return 2;
            }
        }
        if (std::strcmp(argv[1], "--screenshot") == 0)
            return Screenshot(argv[2], !sdlFill, walking, changesOnly);
        return DrawFrames(std::max(1L, std::strtol(argv[2], nullptr, 10)), !sdlFill, walking,
                          changesOnly);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
