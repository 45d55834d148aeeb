// Frame time of the window build's renderer drawing the game scene with SDL's software renderer
// into a 540 x 960 image: a colony of 50 ants out on the field around a whole food, the HUD on
// top. The scene is held still while it is drawn again and again.
#include <benchmark/benchmark.h>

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

void BM_SoftwareRender540x960With50Ants(benchmark::State& state) {
    MemoryPrefStore prefs;
    prefs.SetInt(std::string(SaveKeys::AntCountWorld) + "0", 50);
    prefs.SetInt(std::string(SaveKeys::AntLevelWorld) + "0", 50);
    HeadlessBackend backend;
    backend.SetScreenSize(540, 960);
    ManualClock clock;
    Engine engine({&prefs, &backend, &clock, 1});
    GameScene::Register(engine.scenes());
    engine.scenes().LoadScene(GameScene::kBuildIndex);
    // Until most of the colony has left the nest (they set out one after another).
    for (int i = 0; i < 60 * 60 && AntsOut(engine) < 45; ++i)
        engine.Step();

    SdlOffscreen target(540, 960);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    SdlRenderer renderer(target.renderer());
    renderer.Draw(engine);  // fonts and text textures made once, as in a running game
    for (auto _ : state)
        renderer.Draw(engine);
    state.counters["ants_out"] = AntsOut(engine);
    state.counters["faces"] = static_cast<double>(renderer.stats().fieldFaces);
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["labels"] = static_cast<double>(renderer.stats().labels);
}
BENCHMARK(BM_SoftwareRender540x960With50Ants)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
