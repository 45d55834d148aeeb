/*
 * Covers playback through AudioSource and the clips generated by SoundSynth. The playback tests
 * put a source on an engine object, play clips and read from the headless backend which sounds
 * were started, in which frame and how loud. Master volume goes through static AudioListener
 * calls, yet the value belongs to an engine, so the engine's lifetime decides which setting those
 * calls see. The synth tests need no engine: they build clips from parameters and measure pitch,
 * peak level and silence directly on the samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/SoundSynth.h"
#include "platform/headless/HeadlessBackend.h"

namespace ac {
namespace {

class AudioTest : public ::testing::Test {
protected:
    MemoryPrefStore prefs;
    HeadlessBackend backend;
    Engine engine{EngineServices{&prefs, &backend, nullptr, 1}};

    // The samples are a constant filler, since the playback tests compare only names, frames,
    // counts and volumes.
    AudioClipRef Clip(const char* name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(100, 0.1f);
        return c;
    }
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirFrameAndOverlap) {
    AudioSource& source = engine.CreateObject("audioSource").AddComponent<AudioSource>();
    AudioClipRef trap = Clip("trapSound");
    AudioClipRef roar = Clip("antEaterRoarSound");
    // Three steps put the first two sounds in frame 3, and the single step further down puts the
    // last in frame 4.
    engine.StepFrames(3);
    source.PlayOneShot(roar);
    source.PlayOneShot(trap);  // plays over the roar, it does not replace it
    engine.Step();
    source.PlayOneShot(trap);
    ASSERT_EQ(backend.sounds().size(), 3u);
    EXPECT_EQ(backend.sounds()[0].clip, "antEaterRoarSound");
    EXPECT_EQ(backend.sounds()[0].frame, 3);
    EXPECT_EQ(backend.sounds()[1].clip, "trapSound");
    EXPECT_EQ(backend.sounds()[2].frame, 4);
    EXPECT_EQ(backend.playCount("trapSound"), 2);
}

TEST_F(AudioTest, VolumeIsSourceTimesScaleTimesMaster) {
    struct Case {
        const char* what;
        float sourceVolume;
        float scale;
        float master;
        bool mute;
        bool active;
        // Empty means that the backend must receive no sound at all, not one with volume 0.
        std::optional<float> played;
    };
    // The master is limited to 1 before it is multiplied: 0.5 with a master of 4 plays at 0.5,
    // whereas limiting only the product 2 would give 1. A scale of 3 on a full source still ends
    // at 1.
    const Case cases[] = {
        {"full", 1.f, 1.f, 1.f, false, true, 1.f},
        {"master halves", 0.8f, 1.f, 0.5f, false, true, 0.4f},
        {"scale", 1.f, 0.25f, 1.f, false, true, 0.25f},
        {"master 0 while the world panel is open", 1.f, 1.f, 0.f, false, true, std::nullopt},
        {"source volume 0", 0.f, 1.f, 1.f, false, true, std::nullopt},
        {"muted", 1.f, 1.f, 1.f, true, true, std::nullopt},
        {"inactive player", 1.f, 1.f, 1.f, false, false, std::nullopt},
        {"never louder than full", 1.f, 3.f, 1.f, false, true, 1.f},
        {"master above 1 is 1", 0.5f, 1.f, 4.f, false, true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.ClearRecords();
        GameObject& g = engine.CreateObject("player");
        AudioSource& s = g.AddComponent<AudioSource>();
        s.volume = c.sourceVolume;
        s.mute = c.mute;
        g.SetActive(c.active);
        // The master outlasts the objects of a case, so each case sets its own, and it is put back
        // to 1 after the loop.
        AudioListener::SetVolume(c.master);
        s.PlayOneShot(Clip("antEatSoundClip"), c.scale);
        if (c.played) {
            ASSERT_EQ(backend.sounds().size(), 1u);
            EXPECT_NEAR(backend.sounds()[0].volume, *c.played, 1e-6f);
        } else {
            EXPECT_TRUE(backend.sounds().empty());
        }
        engine.Destroy(g);
    }
    AudioSource& s = engine.CreateObject("player").AddComponent<AudioSource>();
    s.PlayOneShot(nullptr);
    s.clip = Clip("set");
    AudioListener::SetVolume(1.f);
    s.Play();
    EXPECT_EQ(backend.playCount("set"), 1)
        << "Play plays the player's own clip; a null clip nothing";
}

TEST_F(AudioTest, EachEngineStartsAtFullVolume) {
    AudioListener::SetVolume(0.f);
    EXPECT_EQ(AudioListener::volume(), 0.f);
    {
        MemoryPrefStore otherPrefs;
        HeadlessBackend otherBackend;
        // While this second engine lives, the static calls refer to it. When it is destroyed they
        // refer to the fixture's engine again, whose 0 was left untouched.
        Engine other(EngineServices{&otherPrefs, &otherBackend, nullptr, 2});
        EXPECT_EQ(AudioListener::volume(), 1.f);
    }
    EXPECT_EQ(AudioListener::volume(), 0.f) << "the first engine keeps its own setting";
}

// Zero crossings a second between two sample indices: twice the frequency of a pure tone.
float CrossingRate(const AudioClip& c, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) {
        // Zero counts as positive, so a sample of exactly 0 between a negative and a positive one
        // gives one crossing, not two.
        n += (c.samples[i - 1] < 0.f) != (c.samples[i] < 0.f) ? 1 : 0;
    }
    return n * static_cast<float>(c.sampleRate) / static_cast<float>(to - from);
}

TEST(AudioSynth, ToneSweepAndEnvelope) {
    SynthParams p;
    p.name = "sweep";
    p.startHz = 200.f;
    p.endHz = 1000.f;
    p.duration = 1.f;
    p.attack = 0.05f;
    p.release = 0.2f;
    p.volume = 0.5f;
    AudioClipRef c = SoundSynth::Make(p);
    EXPECT_EQ(c->name, "sweep");
    // One second at 22050 samples a second; the sample windows below rely on this rate.
    ASSERT_EQ(c->samples.size(), 22050u);
    EXPECT_NEAR(c->length(), 1.f, 1e-4f);
    EXPECT_EQ(c->samples.front(), 0.f) << "starts from silence";
    EXPECT_NEAR(c->samples.back(), 0.f, 1e-3f) << "ends in silence, without a click";
    float peak = 0.f;
    for (float s : c->samples)
        peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, 0.5f + 1e-6f);
    // The lower bound shows that the envelope opens fully between attack and release, which a
    // check against the maximum alone would miss.
    EXPECT_GT(peak, 0.45f);
    // Around 0.1 s the pitch is near 280 Hz, around 0.7 s near 760 Hz.
    EXPECT_NEAR(CrossingRate(*c, 1764, 2646) / 2.f, 280.f, 30.f);
    // The window is centred on sample 15435, or 0.7 s, where the linear sweep gives 200 + 0.7 *
    // 800 = 760 Hz. Both windows lie after the attack and before the release starts at 0.8 s. With
    // about 870 samples, one crossing more or less shifts the result by some 12.7 Hz, hence the
    // wide tolerance.
    EXPECT_NEAR(CrossingRate(*c, 15000, 15870) / 2.f, 760.f, 40.f);
}

TEST(AudioSynth, NoiseDependsOnlyOnTheSeed) {
    SynthParams p;
    p.noise = 1.f;
    p.seed = 5;
    AudioClipRef a = SoundSynth::Make(p);
    AudioClipRef b = SoundSynth::Make(p);
    p.seed = 6;
    AudioClipRef other = SoundSynth::Make(p);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, other->samples);
    // A 440 Hz tone crosses zero 880 times a second, while independent random samples change sign
    // at about half of all steps, so 5000 lies well clear of the tone.
    EXPECT_GT(CrossingRate(*a, 0, a->samples.size()), 5000.f) << "noise, not a 440 Hz tone";
}

TEST(AudioSynth, TheColonyCuesAreShortAndInRange) {
    for (const AudioClipRef& c :
         {SoundSynth::Bite(), SoundSynth::Trap(), SoundSynth::Roar(), SoundSynth::Eat()}) {
        SCOPED_TRACE(c->name);
        EXPECT_FALSE(c->name.empty());
        EXPECT_GT(c->length(), 0.02f);
        EXPECT_LT(c->length(), 2.f);
        float peak = 0.f;
        for (float s : c->samples)
            peak = std::max(peak, std::fabs(s));
        // The lower bound catches a cue that is practically silent, the upper one samples beyond
        // full scale.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
    }
}

}  // namespace
}  // namespace ac
