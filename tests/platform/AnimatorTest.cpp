/*
 * Checks the animator by building small state machines in code, stepping a headless engine frame
 * by frame and reading back state, normalized time, event frames and the values tracks write. A
 * test fills a controller, hands it to an animator, steers it with Play or triggers between steps,
 * then steps the engine. Every expected number rests on the 1/60 s frame: 30 frames play a 0.5 s
 * clip at speed 1. Events added to a controller must be in place before it is handed over, since
 * the animator receives it as const.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimatorStates.h"
#include "platform/Animator.h"
#include "platform/AnimatorSystem.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

using testing::MakeState;

// The members' order matters: the engine is given pointers to the store and the backend, so they
// are declared first and, since destruction runs in reverse, outlive it.
class AnimatorTest : public ::testing::Test {
protected:
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};

    // Takes the controller by value. A test that is done with it moves it in, while one that
    // passes an lvalue gives a copy and can build further animators from the same set-up. The
    // returned reference is to a component of an engine object, so it is not to be used once that
    // object has been destroyed.
    Animator& MakeAnimator(AnimatorController controller, const std::string& name = "animated") {
        Animator& a = engine.CreateObject(name).AddComponent<Animator>();
        a.SetController(std::make_shared<const AnimatorController>(std::move(controller)));
        return a;
    }

    // Appends the frame in which the event fires to `frames`.
    AnimationEvent RecordFrame(float time, std::vector<int64_t>& frames) {
        // The lambda keeps a reference to the vector, which must therefore outlive the stepping.
        // The number recorded is that of the frame being run, counted from 0, so an event in the
        // 30th frame records 29.
        return {time, [this, &frames] { frames.push_back(engine.clock().frameCount); }};
    }
};

// The upgrade buttons' set-up: "Normal", "Disabled", and a "Pressed" trigger that plays a short
// press and comes back to "Normal".
AnimatorController ButtonController() {
    AnimatorController c;
    // Must stay first: an animator starts in the first state of its controller.
    c.states.push_back(MakeState("Normal", 1.f, true));
    c.states.push_back(MakeState("Disabled", 1.f, true));
    c.states.push_back(MakeState("Pressed", 0.25f, false, "Normal"));
    // Reads as trigger, states it may leave from, target. Only "Normal" is listed, which is what
    // keeps a "Pressed" trigger waiting while "Disabled" plays.
    c.transitions.push_back({"Pressed", {"Normal"}, "Pressed"});
    return c;
}

TEST_F(AnimatorTest, PlayAndTriggersChangeTheState) {
    Animator& a = MakeAnimator(ButtonController());
    EXPECT_EQ(a.currentState(), "Normal") << "the first state is the default";

    a.Play("Disabled");
    EXPECT_EQ(a.currentState(), "Disabled") << "Play takes effect at once";

    // No transition leaves "Disabled" on "Pressed": the trigger waits, still set.
    a.SetTrigger("Pressed");
    engine.StepFrames(10);
    EXPECT_EQ(a.currentState(), "Disabled");
    EXPECT_TRUE(a.IsTriggerSet("Pressed"));

    // Play alone does not use up the waiting trigger; the transition is taken in the step that
    // follows, so the state is read after it.
    a.Play("Normal");
    engine.Step();
    EXPECT_EQ(a.currentState(), "Pressed") << "the waiting trigger fires once its state allows";
    EXPECT_FALSE(a.IsTriggerSet("Pressed")) << "a transition consumes its trigger";
    // The press lasts 0.25 * 60 = 15 frames, so 15 more are enough to see it end, whether or not
    // the frame that entered it counted.
    engine.StepFrames(15);
    EXPECT_EQ(a.currentState(), "Normal") << "the press exits back when its clip ends";

    // A trigger cleared before the frame's animator phase never fires.
    a.SetTrigger("Pressed");
    a.ResetTrigger("Pressed");
    engine.StepFrames(5);
    EXPECT_EQ(a.currentState(), "Normal");

    // The capture is static and outlives this test, so it is emptied before use, then switched off
    // and emptied again at the end to leave nothing for other tests.
    Debug::SetCapture(true);
    Debug::ClearCaptured();
    a.Play("NoSuchState");
    EXPECT_EQ(a.currentState(), "Normal") << "an unknown state changes nothing";
    EXPECT_TRUE(Debug::Contains("NoSuchState"));
    Debug::SetCapture(false);
    Debug::ClearCaptured();
}

// Puts one event at the very end of the clip that is left and one at the very start of the clip
// that follows, so that both frame numbers show on which side of the exit they fell.
TEST_F(AnimatorTest, ExitTransitionHappensInTheFrameTheClipEnds) {
    std::vector<int64_t> endFrames, nextFrames;
    AnimatorController c;
    c.states.push_back(MakeState("Idle", 1.f, true));
    c.states.push_back(MakeState("Jump", 0.5f, false, "Land"));
    c.states.push_back(MakeState("Land", 0.5f));
    c.states[1].clip.events.push_back(RecordFrame(0.5f, endFrames));
    c.states[2].clip.events.push_back(RecordFrame(0.f, nextFrames));
    Animator& a = MakeAnimator(std::move(c));

    a.Play("Jump");  // before frame 0: 30 frames of 1/60 s make the 0.5 s clip
    engine.StepFrames(29);
    EXPECT_EQ(a.currentState(), "Jump");
    EXPECT_NEAR(a.normalizedTime(), 29.f / 30.f, 1e-4f);
    engine.Step();
    EXPECT_EQ(a.currentState(), "Land");
    // Thirty frames use up exactly 0.5 s, so no time is left over to carry into "Land".
    EXPECT_NEAR(a.normalizedTime(), 0.f, 1e-4f);
    EXPECT_EQ(endFrames, (std::vector<int64_t>{29})) << "the clip's last event still fires";
    EXPECT_EQ(nextFrames, (std::vector<int64_t>{29})) << "the next state starts in the same frame";

    // A state without an exit stays at its end.
    engine.StepFrames(60);
    EXPECT_EQ(a.currentState(), "Land");
    // Time runs on past the end of a clip that does not loop: 60 frames are 1 s, and 1 / 0.5 = 2.
    EXPECT_NEAR(a.normalizedTime(), 2.f, 1e-3f);
}

TEST_F(AnimatorTest, NormalizedTimeFollowsTheClip) {
    // One row of the table. The expected value is startAt + frames / 60 * speed / 0.5, with the
    // frames counting for nothing when scaled time stands still. For "started half way" that is
    // 0.5 + 6 / 30 = 0.7, and for "state speed" 6 * 2 / 30 = 0.4.
    struct Case {
        const char* what;
        bool loop;
        float speed;
        // A fraction of the clip, not seconds: 0.5 starts this clip at 0.25 s.
        float startAt;
        bool unscaled;
        float timeScale;
        int frames;
        float expected;
    };
    // A clip of 0.5 s: 30 frames.
    const Case cases[] = {
        {"half way", false, 1.f, 0.f, false, 1.f, 15, 0.5f},
        {"past the end of a clip that stays", false, 1.f, 0.f, false, 1.f, 45, 1.5f},
        {"loops count in the whole part", true, 1.f, 0.f, false, 1.f, 75, 2.5f},
        {"started half way", false, 1.f, 0.5f, false, 1.f, 6, 0.7f},
        {"state speed", false, 2.f, 0.f, false, 1.f, 6, 0.4f},
        {"scaled time stands still at scale 0", false, 1.f, 0.f, false, 0.f, 20, 0.f},
        {"unscaled time moves at scale 0", false, 1.f, 0.f, true, 0.f, 15, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimatorController controller;
        controller.states.push_back(MakeState("Idle", 1.f, true));
        controller.states.push_back(MakeState("Run", 0.5f, c.loop));
        controller.states[1].speed = c.speed;
        Animator& a = MakeAnimator(std::move(controller));
        a.useUnscaledTime = c.unscaled;
        engine.SetTimeScale(c.timeScale);
        a.Play("Run", c.startAt);
        EXPECT_NEAR(a.normalizedTime(), c.startAt, 1e-5f);
        engine.StepFrames(c.frames);
        EXPECT_NEAR(a.normalizedTime(), c.expected, 1e-3f);
        // The rows share one engine, so the scale goes back to 1 and the animator is destroyed;
        // the step lets the destruction finish before the next row.
        engine.SetTimeScale(1.f);
        engine.Destroy(a.gameObject());
        engine.Step();
    }
}

// Events sit at the start, inside and at the end of a clip, once for a clip that stays at its end
// and once for one that loops, to pin down the exact frame in each case.
TEST_F(AnimatorTest, EventsFireOncePerPassInTheirFrame) {
    std::vector<int64_t> atStart, atHalf, atEnd, loopStart, loopQuarter;
    AnimatorController once;
    once.states.push_back(MakeState("Arrive", 1.f));
    once.states[0].clip.events = {RecordFrame(0.f, atStart), RecordFrame(0.5f, atHalf),
                                  RecordFrame(1.f, atEnd)};
    MakeAnimator(std::move(once), "once");

    AnimatorController looping;
    looping.states.push_back(MakeState("Walk", 0.5f, true));
    looping.states[0].clip.events = {RecordFrame(0.f, loopStart), RecordFrame(0.25f, loopQuarter)};
    MakeAnimator(std::move(looping), "looping");

    // Both entered their default state before frame 0; frame k ends at (k + 1) / 60 s.
    engine.StepFrames(90);
    EXPECT_EQ(atStart, (std::vector<int64_t>{0}));
    EXPECT_EQ(atHalf, (std::vector<int64_t>{29}));
    EXPECT_EQ(atEnd, (std::vector<int64_t>{59})) << "and never again while it stays at its end";
    // Frame 29 ends at 30 / 60 = 0.5 s, the end of the first pass and so the start of the second:
    // the event at 0 fires in that frame, not in frame 30.
    EXPECT_EQ(loopStart, (std::vector<int64_t>{0, 29, 59, 89})) << "every pass starts with it";
    // (14 + 1) / 60 = 0.25 s, and then one clip length, 30 frames, between hits.
    EXPECT_EQ(loopQuarter, (std::vector<int64_t>{14, 44, 74}));
}

TEST_F(AnimatorTest, PlayingAStateAgainReplaysItsEvents) {
    std::vector<int64_t> hits;
    AnimatorController c;
    c.states.push_back(MakeState("Idle", 1.f, true));
    c.states.push_back(MakeState("AntBite", 0.5f));
    c.states[1].clip.events.push_back(RecordFrame(0.f, hits));
    Animator& a = MakeAnimator(std::move(c));
    a.Play("AntBite");
    engine.StepFrames(10);
    // The clip is still running here, at 10 of its 30 frames. Playing the state it is already in
    // has to restart it, or the second hit would be missing.
    a.Play("AntBite");
    a.Play("AntBite");  // twice in one frame is still one entry
    engine.StepFrames(10);
    // The event at 0 fires when the animator is next stepped, not inside Play. That is why two
    // calls before one step give a single hit, in frame 10.
    EXPECT_EQ(hits, (std::vector<int64_t>{0, 10}));
}

TEST_F(AnimatorTest, EventThatChangesTheStateStopsTheOldClip) {
    int lateCalls = 0;
    AnimatorController c;
    c.states.push_back(MakeState("Idle", 1.f, true));
    c.states.push_back(MakeState("Eat", 1.f));
    c.states.push_back(MakeState("Leave", 1.f));
    // The event needs the animator, which exists only after the controller has been handed over.
    // The lambda therefore captures this pointer by reference, and it is set before the first
    // step.
    Animator* self = nullptr;
    c.states[1].clip.events.push_back({0.5f, [&] { self->Play("Leave"); }});
    // Due at the same moment as the event before it, so only the change of state made by that one
    // can keep it from firing.
    c.states[1].clip.events.push_back({0.5f, [&] { ++lateCalls; }});
    Animator& a = MakeAnimator(std::move(c));
    self = &a;
    a.Play("Eat");
    engine.StepFrames(40);
    EXPECT_EQ(a.currentState(), "Leave");
    EXPECT_EQ(lateCalls, 0) << "events of the clip that was left do not fire";
}

// The ant eater: its arrival is the default state, which roars at its start and hides the object
// at its end; every visit activates the object again.
TEST_F(AnimatorTest, DeactivatingResetsAndActivatingReplaysTheDefaultState) {
    int roars = 0;
    AnimatorController c;
    c.states.push_back(MakeState("Arrive", 0.5f));
    c.states.push_back(MakeState("EatingA", 1.f, true));
    // With no source states listed, the transition is open from "EatingA" without naming it.
    c.transitions.push_back({"Leave", {}, "Arrive"});
    Animator* self = nullptr;
    c.states[0].clip.events.push_back({0.f, [&] { ++roars; }});
    c.states[0].clip.events.push_back({0.5f, [&] { self->gameObject().SetActive(false); }});
    Animator& a = MakeAnimator(std::move(c), "AntEater");
    self = &a;

    // The arrival is over after 30 frames. The ten that follow would show a second roar if the
    // hidden object still played.
    engine.StepFrames(40);
    EXPECT_FALSE(a.gameObject().activeSelf()) << "the arrival's last event ended the visit";
    EXPECT_EQ(roars, 1);

    a.gameObject().SetActive(true);
    a.Play("EatingA");
    a.SetTrigger("Leave");
    // Ten frames are enough for the trigger but too few for the 30 of "Arrive", whose last event
    // would switch the object off again.
    engine.StepFrames(10);
    EXPECT_EQ(a.currentState(), "Arrive") << "the trigger took it back";

    a.Play("EatingA");
    // No transition uses this trigger, so it is certain to be still set when the object is
    // switched off.
    a.SetTrigger("Unused");
    engine.StepFrames(10);
    a.gameObject().SetActive(false);
    EXPECT_EQ(a.currentState(), "Arrive") << "reset to the default state";
    EXPECT_EQ(a.normalizedTime(), 0.f);
    EXPECT_FALSE(a.IsTriggerSet("Unused")) << "triggers are forgotten with the rest";
    a.Play("EatingA");
    a.SetTrigger("Leave");
    EXPECT_EQ(a.currentState(), "Arrive") << "an inactive animator ignores Play";
    EXPECT_FALSE(a.IsTriggerSet("Leave"));
    engine.StepFrames(10);
    EXPECT_EQ(a.normalizedTime(), 0.f) << "and does not move";

    // Counted afresh because the "Leave" transition entered "Arrive" as well and roared on the
    // way.
    int roarsBefore = roars;
    a.gameObject().SetActive(true);
    engine.Step();
    EXPECT_EQ(roars, roarsBefore + 1) << "the default state plays again from its start";
    // One frame of a 0.5 s clip: (1 / 60) / 0.5 = 1 / 30.
    EXPECT_NEAR(a.normalizedTime(), 1.f / 30.f, 1e-4f);
}

TEST_F(AnimatorTest, TracksMoveNamedChildrenAndColours) {
    GameObject& root = engine.CreateObject("chest");
    GameObject& lid = engine.CreateObject("Lid", &root.transform());
    GameObject& hinge = engine.CreateObject("Hinge", &lid.transform());
    Renderer& body = engine.CreateObject("Body", &root.transform()).AddComponent<Renderer>();
    Image& ring = engine.CreateObject("Ring", &root.transform()).AddComponent<Image>();
    // Holds a second "Hinge" outside "Lid". A search by bare name could turn it too, which the
    // last check would reveal.
    GameObject& decoy = engine.CreateObject("Decoy", &root.transform());
    engine.CreateObject("Hinge", &decoy.transform());

    using P = AnimationTrack::Property;
    AnimatorState open = MakeState("Open", 1.f);
    // Each key carries a time, a vector and a colour. Colour tracks use the colour, and the fill
    // amount is the x of the vector. "Missing" matches no child here; the checks below show that
    // the other tracks still apply.
    open.clip.tracks = {
        {"Lid", P::LocalPosition, {{0.f, {0, 0, 0}, {}}, {1.f, {0, 2, 0}, {}}}},
        {"Lid/Hinge", P::LocalEuler, {{0.f, {0, 0, 0}, {}}, {1.f, {90, 0, 0}, {}}}},
        {"", P::LocalScale, {{0.5f, {1, 1, 1}, {}}, {1.f, {3, 3, 3}, {}}}},
        {"Body", P::Color, {{0.f, {}, Color(0, 0, 0, 1)}, {1.f, {}, Color(1, 0, 0, 1)}}},
        {"Ring", P::FillAmount, {{0.f, {1, 0, 0}, {}}, {1.f, {0, 0, 0}, {}}}},
        {"Missing", P::LocalPosition, {{0.f, {5, 5, 5}, {}}}},
    };
    AnimatorController c;
    c.states.push_back(MakeState("Default", 1.f));
    c.states.push_back(std::move(open));
    Animator& a = root.AddComponent<Animator>();
    a.SetController(std::make_shared<const AnimatorController>(std::move(c)));
    a.Play("Open");

    engine.StepFrames(15);  // a quarter: the scale track has not reached its first key
    // A quarter of the way from 0 to 2 is 0.5; the ring's fill, going from 1 to 0, stands at 0.75.
    EXPECT_NEAR(lid.transform().localPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(root.transform().localScale().x, 1.f, 1e-5f);
    EXPECT_NEAR(ring.fillAmount, 0.75f, 1e-3f);

    engine.StepFrames(15);  // half way
    EXPECT_NEAR(lid.transform().localPosition().y, 1.f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(hinge.transform().localRotation(), Quat::Euler(45, 0, 0)), 0.f, 0.1f);
    EXPECT_NEAR(body.material().color.r, 0.5f, 1e-3f);
    // The scale's first key lies at exactly this moment, so the value is still 1 and grows only
    // from here.
    EXPECT_NEAR(root.transform().localScale().x, 1.f, 1e-5f);

    engine.StepFrames(45);  // past the end: the last keys hold
    EXPECT_NEAR(lid.transform().localPosition().y, 2.f, 1e-5f);
    EXPECT_NEAR(root.transform().localScale().y, 3.f, 1e-5f);
    // Exact comparison is possible because 75 frames are 1.25 s, past the last key, whose colour
    // is used as it stands.
    EXPECT_EQ(body.material().color, Color(1, 0, 0, 1));
    EXPECT_NEAR(ring.fillAmount, 0.f, 1e-5f);
    EXPECT_EQ(decoy.transform().GetChild(0)->localRotation(), Quat::identity())
        << "a path names one child, not every child of that name";
}

TEST_F(AnimatorTest, ColourTrackPrefersTheInterfaceGraphic) {
    GameObject& label = engine.CreateObject("goldGainAnimateText");
    // Both components sit on the same object as the animator, so one colour track has two possible
    // targets.
    Label& text = label.AddComponent<Label>();
    Renderer& r = label.AddComponent<Renderer>();
    AnimatorController c;
    AnimatorState up = MakeState("goldGainUp", 1.f);
    up.clip.tracks = {{"",
                       AnimationTrack::Property::Color,
                       {{0.f, {}, Color(1, 1, 1, 1)}, {1.f, {}, Color(1, 1, 1, 0)}}}};
    c.states.push_back(std::move(up));
    Animator& a = label.AddComponent<Animator>();
    a.SetController(std::make_shared<const AnimatorController>(std::move(c)));
    // No Play is needed, as the only state is the default. After half of the 1 s clip the alpha
    // has gone from 1 to 0.5.
    engine.StepFrames(30);
    EXPECT_NEAR(text.color.a, 0.5f, 1e-3f);
    EXPECT_EQ(r.material().color, Color::white()) << "the renderer is left alone";
}

// Only animators that can move are walked each frame; one switched on in the middle of the
// frame's pass moves in that frame when its turn is still to come, as if every animator were
// asked in turn.
TEST_F(AnimatorTest, AnimatorsSwitchedOnDuringThePassMoveWhenTheirTurnComes) {
    AnimatorController idle;
    idle.states.push_back(MakeState("Idle", 1.f, true));
    Animator& early = MakeAnimator(idle, "early");
    // A copy, so that the waking event belongs to the waker alone and the other two stay plain.
    AnimatorController c = idle;
    Animator* later = nullptr;
    c.states[0].clip.events.push_back({0.5f, [&] {
                                           early.gameObject().SetActive(true);
                                           later->gameObject().SetActive(true);
                                       }});
    // The order of creation is the order of the pass, so this one has to be made between "early"
    // and "late".
    Animator& waker = MakeAnimator(std::move(c), "waker");
    Animator& late = MakeAnimator(idle, "late");
    later = &late;
    // Switched off before the first frame, so both are still at time 0 when the event wakes them.
    early.gameObject().SetActive(false);
    late.gameObject().SetActive(false);

    engine.StepFrames(30);  // the event at 0.5 s fires in the 30th frame
    ASSERT_TRUE(late.gameObject().activeSelf());
    EXPECT_NEAR(late.normalizedTime(), 1.f / 60.f, 1e-5f) << "its turn came after the waker's";
    EXPECT_EQ(early.normalizedTime(), 0.f) << "its turn had passed: it moves from the next frame";
    engine.Step();
    EXPECT_NEAR(early.normalizedTime(), 1.f / 60.f, 1e-5f);
    EXPECT_NEAR(late.normalizedTime(), 2.f / 60.f, 1e-5f);
    EXPECT_NEAR(waker.normalizedTime(), 31.f / 60.f, 1e-5f);
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOnBySetEnabledStopsWithItsObject) {
    AnimatorController idle;
    idle.states.push_back(MakeState("Idle", 1.f, true));
    Animator& a = MakeAnimator(idle);
    // Switching off the component first means that the object's return does not start the
    // animator; the later SetEnabled, on an object already active, is what does.
    a.SetEnabled(false);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);  // comes back switched off
    a.SetEnabled(true);
    engine.Step();
    EXPECT_NEAR(a.normalizedTime(), 1.f / 60.f, 1e-5f);
    a.gameObject().SetActive(false);
    engine.StepFrames(10);
    EXPECT_FALSE(a.isActiveAndEnabled());
    EXPECT_NEAR(a.normalizedTime(), 1.f / 60.f, 1e-5f) << "an animator on an inactive object stays";
}

TEST_F(AnimatorTest, DestroyedAnimatorsLeaveTheSystem) {
    int ticks = 0;
    AnimatorController c;
    // The clip is one frame long and loops, so a living animator fires its event at 0 in every
    // frame and a silent one is noticed quickly.
    c.states.push_back(MakeState("Walk", 1.f / 60.f, true));
    c.states[0].clip.events.push_back({0.f, [&] { ++ticks; }});
    Animator& a = MakeAnimator(c, "a");
    Animator& b = MakeAnimator(c, "b");
    AnimatorSystem& system = engine.GetSystem<AnimatorSystem>();
    EXPECT_EQ(system.registeredCount(), 2u);
    engine.Step();
    // Lower bounds are used for the ticks because one frame can both start a pass and reach the
    // start of the next, firing twice.
    EXPECT_GE(ticks, 2);
    engine.Destroy(a.gameObject());
    engine.Step();  // a still ticks in the frame of its Destroy
    EXPECT_EQ(system.registeredCount(), 1u);
    // Cleared after the destruction is complete, so that whatever is counted next comes from b
    // alone.
    ticks = 0;
    engine.StepFrames(3);
    EXPECT_GT(ticks, 0);
    engine.Destroy(b.gameObject());
    engine.Step();
    ticks = 0;
    engine.StepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(system.registeredCount(), 0u);
}

}  // namespace
}  // namespace ac
