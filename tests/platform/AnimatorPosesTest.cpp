#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AnimatorStates.h"
#include "EngineFixture.h"
#include "platform/Animator.h"
#include "platform/AnimatorSystem.h"

namespace ac {
namespace {

using testing::EngineTest;
using testing::MakeState;

// With poses off an animator still runs its states and events; only the object stays put.
TEST_F(EngineTest, AnimatorsWithoutPosesKeepTheirStatesAndEvents) {
    for (bool poses : {true, false}) {
        SCOPED_TRACE(poses ? "poses" : "no poses");
        engine.GetSystem<AnimatorSystem>().SetApplyPoses(poses);
        int events = 0;
        auto controller = std::make_shared<AnimatorController>();
        AnimatorState slide;
        slide.name = "Slide";
        slide.clip.name = "Slide";
        slide.clip.length = 1.f;
        AnimationTrack track;
        track.property = AnimationTrack::Property::LocalPosition;
        track.keys = {{0.f, Vec3{0, 0, 0}, {}}, {1.f, Vec3{1, 0, 0}, {}}};
        slide.clip.tracks.push_back(track);
        slide.clip.events.push_back({0.5f, [&events] { ++events; }});
        controller->states.push_back(slide);
        GameObject& g = engine.CreateObject(poses ? "posed" : "still");
        Animator& animator = g.AddComponent<Animator>();
        animator.SetController(controller);
        engine.StepFrames(45);
        EXPECT_EQ(events, 1);
        EXPECT_NEAR(animator.normalizedTime(), 0.75f, 0.02f);
        if (poses) {
            EXPECT_GT(g.transform().localPosition().x, 0.6f);
        } else {
            EXPECT_EQ(g.transform().localPosition().x, 0.f);
        }
    }
}

// Without poses, an animator whose state has no events, no exit and no waiting trigger is not
// walked frame by frame; whatever asks it must find it as if it had been.
class AnimatorsWithoutPoses : public EngineTest {
protected:
    void SetUp() override { engine.GetSystem<AnimatorSystem>().SetApplyPoses(false); }

    Animator& Make(const char* name, AnimatorController c) {
        Animator& a = engine.CreateObject(name).AddComponent<Animator>();
        a.SetController(std::make_shared<const AnimatorController>(std::move(c)));
        return a;
    }
};

// The state's time is the frames' steps added one by one, through changes of the time scale.
TEST_F(AnimatorsWithoutPoses, TimeIsTheFramesStepsAddedOneByOne) {
    AnimatorController c;
    c.states.push_back(MakeState("Walk", 0.3f, true, {}, 1.5f));
    Animator& a = Make("ant", c);
    double expected = 0.0;
    auto run = [&](float scale, int frames) {
        engine.SetTimeScale(scale);
        for (int i = 0; i < frames; ++i)
            expected += static_cast<double>(FrameClock::kFrameSeconds * scale) * 1.5f;
        engine.StepFrames(frames);
        EXPECT_EQ(a.normalizedTime(), static_cast<float>(expected / 0.3f));
    };
    run(1.f, 100);
    run(0.3f, 50);
    run(0.f, 10);
    run(1.f, 7);
    a.Play("Walk");
    EXPECT_EQ(a.normalizedTime(), 0.f);
    expected = 0.0;
    run(1.f, 1000);
}

TEST_F(AnimatorsWithoutPoses, AQuietAnimatorTakesATriggerInTheNextFrame) {
    AnimatorController c;
    c.states.push_back(MakeState("Normal", 1.f, true));
    c.states.push_back(MakeState("Pressed", 0.25f, false, "Normal"));
    c.transitions.push_back({"Pressed", {"Normal"}, "Pressed"});
    Animator& a = Make("button", c);
    engine.StepFrames(90);
    a.SetTrigger("Pressed");
    EXPECT_EQ(a.currentState(), "Normal");
    engine.Step();
    EXPECT_EQ(a.currentState(), "Pressed");
    EXPECT_NEAR(a.normalizedTime(), (1.f / 60.f) / 0.25f, 1e-5f);
    engine.StepFrames(15);
    EXPECT_EQ(a.currentState(), "Normal") << "the press ended after a quarter of a second";
    EXPECT_NEAR(a.normalizedTime(), (1.f / 60.f), 1e-4f);
}

// Asked from another animator's event in the middle of a frame's pass, an animator earlier in
// the pass has had this frame's step and a later one has not.
TEST_F(AnimatorsWithoutPoses, AskedDuringThePassTheyAreWhereTheirTurnLeftThem) {
    AnimatorController idle;
    idle.states.push_back(MakeState("Idle", 1.f, true));
    Animator& early = Make("early", idle);
    float earlyAt = -1.f, lateAt = -1.f;
    Animator* later = nullptr;
    AnimatorController c;
    c.states.push_back(MakeState("Count", 1.f, true));
    c.states[0].clip.events.push_back({0.5f, [&] {
                                           earlyAt = early.normalizedTime();
                                           lateAt = later->normalizedTime();
                                       }});
    Make("asker", std::move(c));
    Animator& late = Make("late", idle);
    later = &late;
    engine.StepFrames(30);  // the event at 0.5 s fires in the 30th frame
    EXPECT_NEAR(earlyAt, 30.f / 60.f, 1e-5f);
    EXPECT_NEAR(lateAt, 29.f / 60.f, 1e-5f);
    EXPECT_NEAR(late.normalizedTime(), 30.f / 60.f, 1e-5f);
}

TEST_F(AnimatorsWithoutPoses, TurningPosesOnPosesTheQuietOnesAgain) {
    AnimatorController c;
    AnimatorState slide = MakeState("Slide", 1.f, true);
    AnimationTrack track;
    track.property = AnimationTrack::Property::LocalPosition;
    track.keys = {{0.f, Vec3{0, 0, 0}, {}}, {1.f, Vec3{1, 0, 0}, {}}};
    slide.clip.tracks.push_back(track);
    c.states.push_back(slide);
    Animator& a = Make("slider", c);
    engine.StepFrames(30);
    EXPECT_EQ(a.gameObject().transform().localPosition().x, 0.f);
    engine.GetSystem<AnimatorSystem>().SetApplyPoses(true);
    engine.Step();
    EXPECT_NEAR(a.gameObject().transform().localPosition().x, 31.f / 60.f, 1e-4f);
    engine.GetSystem<AnimatorSystem>().SetApplyPoses(false);
    engine.StepFrames(30);
    EXPECT_NEAR(a.normalizedTime(), 61.f / 60.f, 1e-4f);
    EXPECT_NEAR(a.gameObject().transform().localPosition().x, 31.f / 60.f, 1e-4f)
        << "left where the last pose put it";
}

// Reads an animator's time when its own object goes.
class ReadsWhenDestroyed : public Component {
public:
    Animator* watched = nullptr;
    float* seen = nullptr;
    void OnDestroy() override { *seen = watched->normalizedTime(); }
};

// The engine's teardown takes objects newest first: an animator that rested to the end and is
// read after its own destruction shows every frame it rested through.
TEST(AnimatorsWithoutPosesAtTheEnd, ReadAfterTheirDestructionTheyShowTheFramesTheyRested) {
    float seen = -1.f;
    double expected = 0.0;
    {
        MemoryPrefStore prefs;
        testing::NullBackend backend;
        Engine engine{EngineServices{&prefs, &backend, nullptr, 7}};
        engine.GetSystem<AnimatorSystem>().SetApplyPoses(false);
        auto& reader = engine.CreateObject("reader").AddComponent<ReadsWhenDestroyed>();
        Animator& a = engine.CreateObject("ant").AddComponent<Animator>();
        AnimatorController c;
        c.states.push_back(MakeState("Walk", 0.3f, true, {}, 1.5f));
        a.SetController(std::make_shared<const AnimatorController>(std::move(c)));
        reader.watched = &a;
        reader.seen = &seen;
        engine.StepFrames(500);
        for (int i = 0; i < 500; ++i)
            expected += static_cast<double>(FrameClock::kFrameSeconds) * 1.5f;
    }
    EXPECT_EQ(seen, static_cast<float>(expected / 0.3f));
}

// What a script of plays leaves an animator showing, frame by frame: its state, its time and
// the events of its states so far.
struct Seen {
    std::string state;
    float time = 0.f;
    int events = 0;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> PlayScript(bool poses) {
    MemoryPrefStore prefs;
    testing::NullBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 7}};
    engine.GetSystem<AnimatorSystem>().SetApplyPoses(poses);
    int events = 0;
    AnimatorController c;
    c.states.push_back(MakeState("Walk", 0.4f, true, {}, 1.5f));
    c.states.push_back(MakeState("Bite", 0.25f, true));
    c.states.push_back(MakeState("Hold", 1.f, false, {}, 0.5f));
    c.states.push_back(MakeState("Blink", 0.2f, false, "Walk"));
    c.states.push_back(MakeState("Ping", 0.3f, true));
    c.states.back().clip.events.push_back({0.1f, [&events] { ++events; }});
    auto make = [&engine](const char* name, AnimatorController controller) -> Animator& {
        Animator& a = engine.CreateObject(name).AddComponent<Animator>();
        a.SetController(std::make_shared<const AnimatorController>(std::move(controller)));
        return a;
    };
    // Two others play it from their events, one before it in the frame's pass and one after.
    Animator* subject = nullptr;
    AnimatorController early;
    early.states.push_back(MakeState("Tick", 1.9f, true));
    early.states[0].clip.events.push_back({1.5f, [&subject] { subject->Play("Bite"); }});
    make("early", std::move(early));
    subject = &make("subject", c);
    AnimatorController late;
    late.states.push_back(MakeState("Tock", 2.3f, true));
    late.states[0].clip.events.push_back({1.8f, [&subject] { subject->Play("Hold", 0.25f); }});
    make("late", std::move(late));

    const std::vector<std::pair<int, std::pair<const char*, float>>> plays = {
        {10, {"Bite", 0.f}},  {25, {"Hold", 0.3f}}, {50, {"Walk", 0.f}},  {51, {"Walk", 0.f}},
        {70, {"Blink", 0.f}}, {90, {"Ping", 0.f}},  {130, {"Walk", 0.f}}, {200, {"Bite", 0.5f}},
        {230, {"Hold", 0.f}}, {260, {"Walk", 0.f}}};
    std::vector<Seen> seen;
    size_t next = 0;
    for (int frame = 0; frame < 400; ++frame) {
        if (frame == 40)
            engine.SetTimeScale(0.5f);
        if (frame == 60)
            engine.SetTimeScale(1.f);
        if (frame == 150)
            engine.SetTimeScale(0.f);
        if (frame == 160)
            engine.SetTimeScale(1.f);
        if (next < plays.size() && plays[next].first == frame) {
            subject->Play(plays[next].second.first, plays[next].second.second);
            ++next;
        }
        engine.Step();
        // Read now and then: the frames between are owed, and added when it is read.
        if (frame % 3 == 0 || frame % 7 == 0)
            seen.push_back({subject->currentState(), subject->normalizedTime(), events});
    }
    return seen;
}

// Played from one quiet state into another, from the frame's code or from other animators'
// events during the pass, through changes of the time scale: an animator without poses shows at
// every frame what one walked frame by frame shows.
TEST(AnimatorsPlayedWithoutPoses, ShowWhatAnAnimatorWalkedFrameByFrameShows) {
    const std::vector<Seen> walked = PlayScript(true);
    const std::vector<Seen> still = PlayScript(false);
    ASSERT_EQ(walked.size(), still.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(still[i].state, walked[i].state);
        EXPECT_EQ(still[i].time, walked[i].time);
        EXPECT_EQ(still[i].events, walked[i].events);
    }
    // The script went where it was meant to: through every state, the event and both others'.
    auto shows = [&walked](const char* state) {
        for (const Seen& s : walked) {
            if (s.state == state)
                return true;
        }
        return false;
    };
    for (const char* state : {"Walk", "Bite", "Hold", "Blink", "Ping"})
        EXPECT_TRUE(shows(state)) << state;
    EXPECT_GT(walked.back().events, 0);
}

}  // namespace
}  // namespace ac
