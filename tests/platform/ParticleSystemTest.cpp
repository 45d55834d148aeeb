/*
 * Plays particle effects on an engine stepped by hand at 60 frames a second and checks when they
 * emit, how many particles live and when they are gone. An effect has two ends: isPlaying turns
 * false when emission stops, while IsAlive stays true until the last particle has lived out its
 * lifetime, and by default it also covers child effects. Further tests cover stopping, clearing,
 * replaying, switching the object off and on, and time scaling. The last one checks that the
 * engine's shared ticker lets go of destroyed effects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/ParticleSystem.h"
#include "platform/ParticleSystemTicker.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // Declared after the store and the backend it points to, so that both outlive it.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};

    // The emission rate is left at its default, and the counts expected below depend on that being
    // 30 a second. Nothing plays until a test calls Play, since playOnAwake is not set here.
    ParticleSystem& MakeEffect(float duration, float lifetime, bool loop = false,
                               Transform* parent = nullptr) {
        ParticleSystem& p = engine.CreateObject("effect", parent).AddComponent<ParticleSystem>();
        p.duration = duration;
        p.lifetime = lifetime;
        p.loop = loop;
        return p;
    }
};

TEST_F(ParticleSystemTest, EmitsForItsDurationThenLivesOutItsParticles) {
    ParticleSystem& p = MakeEffect(0.5f, 0.5f);
    EXPECT_FALSE(p.IsAlive()) << "nothing before Play";
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_TRUE(p.IsAlive());

    engine.StepFrames(15);  // 0.25 s at 30 a second
    // 0.25 s at 30 a second is 7.5 births; the tolerance of 1 allows for rounding either way.
    EXPECT_NEAR(p.liveParticles(), 8, 1);
    EXPECT_NEAR(p.playTime(), 0.25f, 1e-4f);
    // 29 frames in all, 0.483 s, so one frame short of the end of the emission.
    engine.StepFrames(14);
    EXPECT_TRUE(p.isPlaying());
    engine.Step();  // 0.5 s: emission ends
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.IsAlive()) << "its last particles still live";
    EXPECT_NEAR(p.liveParticles(), 15, 1) << "a lifetime's worth";

    engine.StepFrames(29);  // 0.983 s
    EXPECT_TRUE(p.IsAlive());
    engine.Step();  // 1.0 s: the last particle born at 0.5 s has lived 0.5 s
    EXPECT_FALSE(p.IsAlive());
    EXPECT_EQ(p.liveParticles(), 0);
}

TEST_F(ParticleSystemTest, LoopingEffectEmitsUntilStopped) {
    ParticleSystem& p = MakeEffect(0.2f, 0.5f, true);
    p.Play();
    // Fifty times the duration of 0.2 s.
    engine.StepSeconds(10.0);
    EXPECT_TRUE(p.isPlaying()) << "a looping effect ignores its duration";
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    // 29 frames are 0.483 s, just under the lifetime of 0.5 s; the two frames after that bring it
    // to 0.517 s and past the last particle's end.
    engine.StepFrames(29);
    EXPECT_TRUE(p.IsAlive()) << "stopping lets live particles fade";
    engine.StepFrames(2);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, ChildEffectsKeepTheParentAlive) {
    // A burst whose sparks live longer than the parent's own particles.
    ParticleSystem& parent = MakeEffect(0.1f, 0.1f);
    ParticleSystem& sparks = MakeEffect(0.1f, 2.f, false, &parent.transform());
    // The second effect sits two levels below the parent, so Play has to reach the whole subtree
    // and not just direct children.
    GameObject& holder = engine.CreateObject("holder", &sparks.transform());
    ParticleSystem& grandchild = holder.AddComponent<ParticleSystem>();
    grandchild.duration = 0.1f;
    grandchild.lifetime = 0.1f;

    parent.Play();
    EXPECT_TRUE(sparks.isPlaying()) << "Play starts the child effects too";
    EXPECT_TRUE(grandchild.isPlaying());
    // The parent's own particles are gone after 0.1 + 0.1 = 0.2 s, but the sparks last up to 0.1 +
    // 2 = 2.1 s. At 1.0 s only the sparks keep it alive, and at 2.2 s nothing does.
    engine.StepSeconds(1.0);
    // Passing false asks about the effect alone, without its children.
    EXPECT_FALSE(parent.IsAlive(false));
    EXPECT_TRUE(parent.IsAlive()) << "alive while a child effect has particles";
    engine.StepSeconds(1.2);
    EXPECT_FALSE(parent.IsAlive());

    // Without children, Play starts only the effect itself.
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(ParticleSystemTest, ClearRemovesLiveParticlesOnly) {
    ParticleSystem& p = MakeEffect(1.f, 2.f);
    p.Play();
    engine.StepSeconds(0.5);
    p.Clear();
    EXPECT_EQ(p.liveParticles(), 0);
    EXPECT_TRUE(p.IsAlive()) << "it still emits";
    // Six frames are 0.1 s, time for about three births.
    engine.StepFrames(6);
    EXPECT_GT(p.liveParticles(), 0) << "new particles after the clear";

    p.Stop();
    p.Clear();
    EXPECT_FALSE(p.IsAlive()) << "stopped and cleared is gone at once";
}

TEST_F(ParticleSystemTest, PlayAfterStopRestartsAndKeepsEarlierParticles) {
    // Stop and play again, as a counter's burst does on every gain.
    ParticleSystem& p = MakeEffect(0.5f, 1.f);
    p.Play();
    // About nine particles are born in 0.3 s, and with a lifetime of 1 s none has died yet, so the
    // count must be unchanged after the restart.
    engine.StepSeconds(0.3);
    int before = p.liveParticles();
    p.Stop();
    p.Play();
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.playTime(), 0.f);
    EXPECT_EQ(p.liveParticles(), before) << "the first run's particles live on";
    // Counted from the first Play this is 0.75 s, past the duration of 0.5 s; counted from the
    // second it is 0.45 s, so the effect still emits. The next 0.1 s takes the new run past its
    // end.
    engine.StepSeconds(0.45);
    EXPECT_TRUE(p.isPlaying()) << "the new run has its own full duration";
    engine.StepSeconds(0.1);
    EXPECT_FALSE(p.isPlaying());

    // Play while emitting carries on with the run in progress.
    ParticleSystem& q = MakeEffect(0.5f, 0.1f);
    q.Play();
    engine.StepSeconds(0.3);
    q.Play();
    EXPECT_NEAR(q.playTime(), 0.3f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndActivation) {
    PrefabRef burst = MakePrefab("burst", [](Engine& e) {
        GameObject& g = e.CreateObject("burst");
        ParticleSystem& p = g.AddComponent<ParticleSystem>();
        p.playOnAwake = true;
        p.duration = 1.f;
        return &g;
    });
    GameObject& copy = engine.Instantiate(*burst);
    ParticleSystem& p = *copy.GetComponent<ParticleSystem>();
    // Checked before any step: instantiating the copy is enough to start it.
    EXPECT_TRUE(p.isPlaying()) << "plays as soon as it exists";

    engine.StepSeconds(0.5);
    // Switching off takes the particles away at once, unlike Stop, which lets them fade.
    copy.SetActive(false);
    EXPECT_FALSE(p.IsAlive()) << "an inactive effect shows nothing";
    p.Play();
    EXPECT_FALSE(p.isPlaying()) << "and cannot be played";
    copy.SetActive(true);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_EQ(p.playTime(), 0.f) << "activation plays it again from its start";

    ParticleSystem& manual = MakeEffect(1.f, 0.5f);
    manual.gameObject().SetActive(false);
    manual.gameObject().SetActive(true);
    EXPECT_FALSE(manual.isPlaying()) << "without playOnAwake nothing starts by itself";
}

TEST_F(ParticleSystemTest, TimeScaleFreezesScaledEffectsOnly) {
    ParticleSystem& field = MakeEffect(0.5f, 0.5f);
    ParticleSystem& hud = MakeEffect(0.5f, 0.5f);
    hud.useUnscaledTime = true;
    field.Play();
    hud.Play();
    engine.SetTimeScale(0.f);
    // Stepping goes on while scaled time stands still. The unscaled effect needs 0.5 + 0.5 = 1 s
    // to finish and has 2 s; the scaled one does not advance and so is still playing.
    engine.StepSeconds(2.0);
    EXPECT_TRUE(field.isPlaying());
    EXPECT_FALSE(hud.IsAlive());
}

// An effect's clock runs only while it is active: the time its object spends switched off does
// not count, and an emission without length ends in the next frame even while time stands still.
TEST_F(ParticleSystemTest, TheClockRunsOnlyWhileTheEffectIsActive) {
    ParticleSystem& p = MakeEffect(5.f, 0.5f);
    p.Play();
    engine.StepFrames(30);
    EXPECT_NEAR(p.playTime(), 0.5f, 1e-5f);
    p.gameObject().SetActive(false);
    engine.StepFrames(600);
    // Without playOnAwake, activation carries on with the interrupted run instead of starting it
    // again: the clock goes from 0.5 s to 0.6 s over the next six frames.
    p.gameObject().SetActive(true);
    EXPECT_NEAR(p.playTime(), 0.5f, 1e-5f) << "ten seconds off did not count";
    engine.StepFrames(6);
    EXPECT_NEAR(p.playTime(), 0.6f, 1e-5f);

    ParticleSystem& flash = MakeEffect(0.f, 0.5f);
    engine.SetTimeScale(0.f);
    flash.Play();
    EXPECT_TRUE(flash.isPlaying()) << "until the next frame's look";
    engine.Step();
    EXPECT_FALSE(flash.isPlaying());
    EXPECT_FALSE(flash.IsAlive()) << "no time passed: no particle was born";
}

TEST_F(ParticleSystemTest, DestroyedEffectsLeaveTheTicker) {
    ParticleSystem& a = MakeEffect(1.f, 1.f);
    MakeEffect(1.f, 1.f);
    ParticleSystemTicker& ticker = engine.GetSystem<ParticleSystemTicker>();
    // Neither effect has been played yet, so being registered depends on existing, not on playing.
    EXPECT_EQ(ticker.registeredCount(), 2u);
    a.Play();
    // Destroyed while playing, so the ticker has to drop an effect in the middle of its run. The
    // reference a must not be used after the steps below.
    engine.Destroy(a.gameObject());
    engine.StepFrames(3);
    EXPECT_EQ(ticker.registeredCount(), 1u);
}

}  // namespace
}  // namespace ac
