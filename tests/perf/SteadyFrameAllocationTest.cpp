// Heap allocations of steady engine frames, counted (not timed): once the pools and lists have
// grown to what a scene needs, starting and ending routines, destroying objects and switching
// objects on and off allocate nothing.
#include <gtest/gtest.h>

#include "../../bench/AllocCounter.h"
#include "../../bench/AllocCounter.inc"
#include "platform/EngineFixture.h"

namespace ac::testing {
namespace {

long long AllocationsWhile(Engine& engine, int frames) {
    const long long before = bench::g_allocations.load();
    engine.StepFrames(frames);
    return bench::g_allocations.load() - before;
}

// Sets out on a trip every few frames, as an ant does: a routine that waits for nested ones.
class Walker : public Component {
public:
    int tripsEnded = 0;
    void Update() override {
        if (!trip_.running())
            trip_ = StartRoutine(Trip());
    }

private:
    Routine Leg(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
    }
    Routine Pause() { co_await Seconds(0.05); }
    Routine Trip() {
        co_await StartRoutine(Leg(3));
        co_await StartRoutine(Pause());
        co_await StartRoutine(Leg(2));
        ++tripsEnded;
    }
    RoutineHandle trip_;
};

class Counter : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

using SteadyFrameAllocations = EngineTest;

TEST_F(SteadyFrameAllocations, RoutinesStartedAndEndedEveryFewFramesAllocateNothing) {
    std::vector<Walker*> walkers;
    for (int i = 0; i < 20; ++i)
        walkers.push_back(&engine.CreateObject("walker").AddComponent<Walker>());
    engine.StepFrames(120);  // warm-up: the frame pool and the scheduler grow to their peak
    const int tripsBefore = walkers.front()->tripsEnded;

    EXPECT_EQ(AllocationsWhile(engine, 600), 0);
    EXPECT_GT(walkers.front()->tripsEnded, tripsBefore + 30);
}

TEST_F(SteadyFrameAllocations, DestroyingObjectsAllocatesNothing) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject& g = engine.CreateObject("thing");
        g.AddComponent<Counter>();
        objects.push_back(&g);
    }
    Counter& survivor = engine.CreateObject("survivor").AddComponent<Counter>();
    engine.StepFrames(2);

    // Oldest first, so that every sweep has the whole list behind the dying entry.
    const long long before = bench::g_allocations.load();
    for (GameObject* g : objects) {
        engine.Destroy(*g);
        engine.Step();
    }
    EXPECT_EQ(bench::g_allocations.load() - before, 0);
    EXPECT_EQ(engine.liveObjectCount(), 1u);
    EXPECT_EQ(engine.FindObject("survivor"), &survivor.gameObject());
    const int updates = survivor.updates;
    engine.Step();
    EXPECT_EQ(survivor.updates, updates + 1);
}

TEST_F(SteadyFrameAllocations, SwitchingObjectsOnAndOffAllocatesNothing) {
    GameObject& parent = engine.CreateObject("parent");
    for (int i = 0; i < 10; ++i)
        engine.CreateObject("child", &parent.transform()).AddComponent<Counter>();
    // One that waits to start on an inactive object keeps the start list busy.
    GameObject& sleeper = engine.CreateObject("sleeper");
    sleeper.SetActive(false);
    Counter& late = sleeper.AddComponent<Counter>();
    engine.StepFrames(2);

    const long long before = bench::g_allocations.load();
    for (int i = 0; i < 200; ++i) {
        parent.SetActive(i % 2 == 1);
        engine.Step();
    }
    EXPECT_EQ(bench::g_allocations.load() - before, 0);
    EXPECT_EQ(late.updates, 0);
    sleeper.SetActive(true);
    engine.Step();
    EXPECT_EQ(late.updates, 1);
}

}  // namespace
}  // namespace ac::testing
