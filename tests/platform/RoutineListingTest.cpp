// The scheduler's list of live routines: what a failing soak prints to say which routine of which
// object hung, and on what.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/RoutineScheduler.h"

namespace ac {
namespace {

using testing::EngineTest;

// Its routines cover the waits that the listing words differently: the next frame, a time, a
// condition, the end of the frame and another routine.
class Waiter : public Component {
public:
    bool flag = false;

    Routine Tick() {
        for (;;)
            co_await NextFrame();
    }
    Routine Nap(double s) { co_await Seconds(s); }
    Routine Watch() {
        co_await Until([this] { return flag; });
    }
    Routine Tidy() { co_await EndOfFrame(); }
    Routine Climb(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
    }
    // Awaiting a started routine makes two live entries: Climb with its own wait, and Trip, whose
    // wait names Climb.
    Routine Trip() { co_await StartRoutine(Climb(3)); }
};

class RoutineListing : public EngineTest {
protected:
    Waiter& Make(const char* name) { return engine.CreateObject(name).AddComponent<Waiter>(); }
    RoutineScheduler& routines() { return engine.routines(); }
};

TEST_F(RoutineListing, NamesEachRoutineItsObjectAndWhatItWaitsFor) {
    Waiter& ant = Make("Ant");
    Waiter& eater = Make("AntEater");
    ant.StartRoutine(ant.Tick());
    eater.StartRoutine(eater.Nap(1.5));
    eater.StartRoutine(eater.Watch());
    ant.StartRoutine(ant.Tidy());
    ant.StartRoutine(ant.Trip());

    // Lines come in start order, not grouped by object. Trip stands before Climb although Climb is
    // started from inside it. No frame has been stepped, so Nap still shows its full 1.50 s.
    EXPECT_EQ(routines().DescribeLive(),
              "Tick on \"Ant\" waits for the next frame\n"
              "Nap on \"AntEater\" waits 1.50 s\n"
              "Watch on \"AntEater\" waits until a condition holds\n"
              "Tidy on \"Ant\" waits for the end of the frame\n"
              "Trip on \"Ant\" waits for Climb\n"
              "Climb on \"Ant\" waits for the next frame\n");

    const std::vector<RoutineInfo> live = routines().LiveRoutines();
    ASSERT_EQ(live.size(), 6u);
    EXPECT_STREQ(live[1].name, "Nap");
    EXPECT_EQ(live[1].object, "AntEater");
    EXPECT_EQ(live[1].wait, WaitKind::Seconds);
    EXPECT_DOUBLE_EQ(live[1].secondsLeft, 1.5);
    EXPECT_STREQ(live[4].awaited, "Climb");
}

TEST_F(RoutineListing, EndedStoppedAndOrphanedRoutinesLeaveTheList) {
    Waiter& ant = Make("Ant");
    Waiter& eater = Make("AntEater");
    ant.StartRoutine(ant.Trip());
    ant.StartRoutine(ant.Tidy());
    const RoutineHandle tick = eater.StartRoutine(eater.Tick());
    eater.StartRoutine(eater.Watch());

    engine.Step();  // the end of frame lets Tidy finish
    eater.StopRoutine(tick);
    EXPECT_EQ(routines().DescribeLive(),
              "Trip on \"Ant\" waits for Climb\n"
              "Climb on \"Ant\" waits for the next frame\n"
              "Watch on \"AntEater\" waits until a condition holds\n");

    // The step above was frame 0, in which Climb's first wait was set, so its three waits end in
    // frames 1, 2 and 3.
    engine.StepFrames(3);  // Climb ends and wakes Trip, which ends too
    // Nothing sets Watch's flag, so it can leave the list only with its object, which dies at the
    // end of the next step.
    engine.Destroy(eater.gameObject());
    engine.Step();
    EXPECT_EQ(routines().DescribeLive(), "");
    EXPECT_TRUE(routines().LiveRoutines().empty());
}

TEST_F(RoutineListing, ATimerCountsDownWithScaledTime) {
    Waiter& ant = Make("Ant");
    ant.StartRoutine(ant.Nap(2.0));
    engine.StepSeconds(0.5);
    const std::vector<RoutineInfo> live = routines().LiveRoutines();
    ASSERT_EQ(live.size(), 1u);
    // A frame lasts 1/60 s, about 0.0167, so the tolerance of 0.02 lets the timer be one frame off
    // from 2.0 - 0.5.
    EXPECT_NEAR(live[0].secondsLeft, 1.5, 0.02);
}

}  // namespace
}  // namespace ac
