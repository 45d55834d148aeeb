#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"

namespace ac {
namespace {

using testing::EngineTest;

// Records the frame numbers at which each step of a routine ran.
class Walker : public Component {
public:
    std::vector<int64_t> marks;
    bool flag = false;
    RoutineHandle child;

    void Mark() { marks.push_back(Time::frameCount()); }

    Routine FrameWaits(int n) {
        Mark();
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            Mark();
        }
    }
    Routine WaitSeconds(double s) {
        Mark();
        co_await Seconds(s);
        Mark();
    }
    Routine WaitFlag() {
        Mark();
        co_await Until([this] { return flag; });
        Mark();
    }
    Routine WaitEndOfFrame() {
        co_await EndOfFrame();
        Mark();
    }
    Routine EveryEndOfFrame(int n) {
        for (int i = 0; i < n; ++i) {
            co_await EndOfFrame();
            Mark();
        }
    }
    Routine Inner(int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame();
        marks.push_back(-1);
    }
    Routine Outer(int frames) {
        Mark();
        co_await StartRoutine(Inner(frames));
        Mark();
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Mark();
        }
    }
};

class RoutineRules : public EngineTest {
protected:
    Walker& MakeWalker(const char* name = "walker") {
        return engine.CreateObject(name).AddComponent<Walker>();
    }
};

TEST_F(RoutineRules, RunsAtOnceUpToItsFirstWait) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.FrameWaits(2));
    ASSERT_EQ(w.marks.size(), 1u);
    EXPECT_EQ(w.marks[0], 0);
    engine.StepFrames(3);
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0, 1, 2}));
}

TEST_F(RoutineRules, ZeroSecondsStillWaitsOneFrame) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.WaitSeconds(0.0));
    engine.Step();  // frame 0: the wait was set in this frame
    engine.Step();  // frame 1
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0, 1}));
}

TEST_F(RoutineRules, SecondsCountWholeFramesOfScaledTime) {
    struct Case {
        double seconds;
        int64_t resumeFrame;
    };
    for (Case c : {Case{2.0, 120}, Case{0.1, 6}, Case{1.0 / 60.0, 1}, Case{3.0, 180}}) {
        testing::NullBackend backend2;
        MemoryPrefStore prefs2;
        Engine e({&prefs2, &backend2, nullptr, 1});
        Walker& w = e.CreateObject("w").AddComponent<Walker>();
        w.StartRoutine(w.WaitSeconds(c.seconds));
        e.StepFrames(static_cast<int>(c.resumeFrame) + 5);
        ASSERT_EQ(w.marks.size(), 2u) << c.seconds;
        EXPECT_EQ(w.marks[1], c.resumeFrame) << c.seconds;
    }
}

TEST_F(RoutineRules, TimeScaleZeroStopsTimersButNotFrameWaits) {
    Walker& timer = MakeWalker("timer");
    Walker& frames = MakeWalker("frames");
    Walker& cond = MakeWalker("cond");
    timer.StartRoutine(timer.WaitSeconds(0.5));
    frames.StartRoutine(frames.FrameWaits(3));
    cond.StartRoutine(cond.WaitFlag());
    engine.SetTimeScale(0.f);
    engine.StepFrames(120);
    EXPECT_EQ(timer.marks.size(), 1u) << "a timer must not run while time stands still";
    EXPECT_EQ(frames.marks.size(), 4u);
    cond.flag = true;
    engine.Step();
    EXPECT_EQ(cond.marks.size(), 2u);
    engine.SetTimeScale(1.f);
    engine.StepFrames(31);
    EXPECT_EQ(timer.marks.size(), 2u);
}

TEST_F(RoutineRules, NestedCallerResumesInTheFrameTheChildEnds) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.Outer(3));
    engine.StepFrames(5);
    // -1 marks the child's end, in frame 3; the caller's next mark is in that same frame.
    ASSERT_EQ(w.marks, (std::vector<int64_t>{0, -1, 3}));
}

TEST_F(RoutineRules, NestedChildThatEndsWhileStartingDoesNotSuspendTheCaller) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.Outer(0));
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0, -1, 0}));
}

// A routine of one component that drives another component's member.
class Driver : public Component {
public:
    Routine Drive(Walker* w) {
        for (;;) {
            co_await NextFrame();
            w->Mark();
        }
    }
};

TEST_F(RoutineRules, StoppingOneComponentLeavesRoutinesItStartedOnOthers) {
    Walker& w = MakeWalker();
    GameObject& ctl = engine.CreateObject("controller");
    Driver& d = ctl.AddComponent<Driver>();
    // Started by w, running on the controller.
    d.StartRoutine(w.Forever());
    w.StartRoutine(w.FrameWaits(100));
    engine.Step();
    size_t before = w.marks.size();
    w.StopAllRoutines();
    engine.StepFrames(2);
    // Only the routine running on the controller goes on: one mark a frame.
    EXPECT_EQ(w.marks.size(), before + 2);
}

TEST_F(RoutineRules, DeactivatingAnObjectStopsItsRoutines) {
    GameObject& parent = engine.CreateObject("parent");
    GameObject& child = engine.CreateObject("child", &parent.transform());
    Walker& w = child.AddComponent<Walker>();
    w.StartRoutine(w.Forever());
    engine.Step();
    parent.SetActive(false);
    parent.SetActive(true);
    size_t before = w.marks.size();
    engine.StepFrames(3);
    EXPECT_EQ(w.marks.size(), before);
}

TEST_F(RoutineRules, NeverResumesAfterTheMemberOwnerIsDestroyed) {
    GameObject& antObj = engine.CreateObject("ant");
    Walker& ant = antObj.AddComponent<Walker>();
    Driver& controller = engine.CreateObject("controller").AddComponent<Driver>();
    // The ant's member function runs on the controller and waits there.
    RoutineHandle h = controller.StartRoutine(ant.WaitSeconds(1.0));
    EXPECT_TRUE(h.running());
    engine.Destroy(antObj);
    engine.Step();  // the object dies at the end of this frame
    engine.StepFrames(120);
    EXPECT_FALSE(h.running());  // dropped; sanitizers would catch a resume into freed memory
}

// The routines running on a component end with it, whoever's members they are: the member's
// own object lives on, and nothing of them runs again.
TEST_F(RoutineRules, DestroyingTheRunnerEndsTheRoutinesRunningOnIt) {
    Walker& ant = MakeWalker("ant");
    GameObject& controllerObj = engine.CreateObject("controller");
    Driver& controller = controllerObj.AddComponent<Driver>();
    RoutineHandle antMember = controller.StartRoutine(ant.Forever());
    RoutineHandle own = controller.StartRoutine(controller.Drive(&ant));
    engine.StepFrames(2);
    EXPECT_EQ(ant.marks.size(), 2u);  // one mark of each in the frame after their start
    engine.Destroy(controllerObj);
    engine.Step();  // the controller dies at the end of this frame
    const size_t before = ant.marks.size();
    engine.StepFrames(3);
    EXPECT_EQ(ant.marks.size(), before);
    EXPECT_FALSE(antMember.running());
    EXPECT_FALSE(own.running());
}

TEST_F(RoutineRules, EndOfFrameResumesInTheSameFrame) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.WaitEndOfFrame());
    engine.Step();
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0}));
}

// A wait for the end of the frame set in that phase is for the next frame's end: one step a frame,
// also after frames in which nothing waited.
TEST_F(RoutineRules, EndOfFrameWaitsSetAtTheEndOfAFrameResumeAtTheNext) {
    Walker& w = MakeWalker();
    w.StartRoutine(w.EveryEndOfFrame(3));
    engine.StepFrames(5);
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0, 1, 2}));
    w.StartRoutine(w.EveryEndOfFrame(2));
    engine.StepFrames(3);
    EXPECT_EQ(w.marks, (std::vector<int64_t>{0, 1, 2, 5, 6}));
}

TEST_F(RoutineRules, StopRoutineStopsJustThatOne) {
    Walker& w = MakeWalker();
    RoutineHandle a = w.StartRoutine(w.Forever());
    RoutineHandle b = w.StartRoutine(w.Forever());
    engine.Step();
    w.StopRoutine(a);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
    size_t before = w.marks.size();
    engine.Step();
    EXPECT_EQ(w.marks.size(), before + 1);
}

// Routines end and start every frame, in the middle of the list as at its end (trips and bites
// of a colony): each live one resumes exactly once a frame, in the order they were started.
TEST_F(RoutineRules, ResumeOnceAFrameInStartOrderAsRoutinesComeAndGo) {
    struct Counter : Component {
        std::vector<int>* log = nullptr;
        Routine Count(int id, int frames) {
            for (int i = 0; i < frames; ++i) {
                co_await NextFrame();
                log->push_back(id);
            }
        }
    };
    std::vector<int> log;
    Counter& c = engine.CreateObject("counter").AddComponent<Counter>();
    c.log = &log;
    // Started between frames, a routine's first wait ends in the next frame.
    engine.Step();
    struct Live {
        int id;
        int left;
        RoutineHandle handle;
    };
    std::vector<Live> live;
    int next = 0;
    auto start = [&](int frames) {
        const int id = next++;
        live.push_back(Live{id, frames, c.StartRoutine(c.Count(id, frames))});
    };
    for (int i = 0; i < 60; ++i)
        start(1 + (i * 7) % 13);
    for (int frame = 0; frame < 80; ++frame) {
        if (frame % 4 == 1 && live.size() > 2) {
            // One stopped from the middle of the list.
            const size_t at = live.size() / 2;
            c.StopRoutine(live[at].handle);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        }
        start(1 + frame % 5);
        start(3);
        std::vector<int> expected;
        for (Live& l : live) {
            expected.push_back(l.id);
            --l.left;
        }
        std::erase_if(live, [](const Live& l) { return l.left == 0; });
        log.clear();
        engine.Step();
        ASSERT_EQ(log, expected) << "frame " << frame;
    }
    EXPECT_EQ(engine.routines().liveCount(), live.size());
}

TEST_F(RoutineRules, InactiveComponentCannotStartRoutines) {
    GameObject& g = engine.CreateObject("off");
    Walker& w = g.AddComponent<Walker>();
    g.SetActive(false);
    RoutineHandle h = w.StartRoutine(w.Forever());
    EXPECT_FALSE(h.running());
}

}  // namespace
}  // namespace ac

namespace ac {
namespace {

// Frame waits and conditions share one walk: each frame every routine takes its turn in the order
// routines were started, a condition is asked in its routine's turn and the routine goes on right
// there when it holds, and a condition that stops a routine later in the walk keeps that one
// from its turn, in that frame already.
TEST_F(RoutineRules, ConditionsAreAskedInTheirTurnAmongFrameWaitsAndMayStopLaterOnes) {
    struct Mixed : Component {
        std::vector<int>* log = nullptr;
        RoutineHandle* victim = nullptr;
        int stopAtAsk = -1;
        Routine Frames(int id, int frames) {
            for (int i = 0; i < frames; ++i) {
                co_await NextFrame();
                log->push_back(id);
            }
        }
        // Asked `asks` times; the last ask holds and the routine logs id + 100 at once.
        Routine Ask(int id, int asks) {
            int asked = 0;
            co_await Until([&] {
                log->push_back(id);
                ++asked;
                if (asked == stopAtAsk && victim)
                    StopRoutine(*victim);
                return asked == asks;
            });
            log->push_back(id + 100);
        }
    };
    std::vector<int> log;
    Mixed& m = engine.CreateObject("mixed").AddComponent<Mixed>();
    m.log = &log;
    engine.Step();
    m.StartRoutine(m.Frames(1, 4));
    m.StartRoutine(m.Ask(2, 2));
    m.StartRoutine(m.Frames(3, 1));
    RoutineHandle asker = m.StartRoutine(m.Ask(4, 5));
    RoutineHandle victim = m.StartRoutine(m.Frames(5, 10));
    m.victim = &victim;
    m.stopAtAsk = 3;  // the third ask of routine 4 stops routine 5, which comes after it
    const std::vector<std::vector<int>> frames = {
        {1, 2, 3, 4, 5}, {1, 2, 102, 4, 5}, {1, 4}, {1, 4}, {4, 104}, {},
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        log.clear();
        engine.Step();
        ASSERT_EQ(log, frames[f]) << "frame " << f;
    }
    EXPECT_FALSE(asker.running());
    EXPECT_FALSE(victim.running());
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

// A condition of a member whose object was destroyed is not asked again: the routine is dropped.
TEST_F(RoutineRules, AConditionOfADestroyedMembersRoutineIsNoLongerAsked) {
    struct Asker : Component {
        int* asked = nullptr;
        Routine Forever() {
            co_await Until([this] {
                ++*asked;
                return false;
            });
        }
    };
    int asked = 0;
    GameObject& antObj = engine.CreateObject("ant");
    Asker& ant = antObj.AddComponent<Asker>();
    ant.asked = &asked;
    Driver& controller = engine.CreateObject("controller").AddComponent<Driver>();
    engine.Step();
    RoutineHandle h = controller.StartRoutine(ant.Forever());
    engine.StepFrames(3);
    EXPECT_EQ(asked, 3);  // once a frame
    EXPECT_TRUE(h.running());
    engine.Destroy(antObj);
    engine.Step();  // the object dies at the end of this frame, after its routine's turn
    EXPECT_EQ(asked, 4);
    engine.StepFrames(3);
    EXPECT_EQ(asked, 4);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineRules, MovingUnderAnInactiveParentDeactivatesAndStopsRoutines) {
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    Walker& w = MakeWalker();
    w.StartRoutine(w.Forever());
    engine.Step();
    w.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(w.gameObject().activeInHierarchy());
    size_t before = w.marks.size();
    engine.StepFrames(3);
    EXPECT_EQ(w.marks.size(), before);
    w.transform().SetParent(nullptr);
    EXPECT_TRUE(w.gameObject().activeInHierarchy());
    EXPECT_TRUE(w.StartRoutine(w.Forever()).running());
}

}  // namespace
}  // namespace ac
