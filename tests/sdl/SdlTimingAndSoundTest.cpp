// The window build's fixed-step clock and its sound mixer.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

#include "platform/sdl/FixedStepClock.h"
#include "platform/sdl/SoundMixer.h"

namespace ac {
namespace {

// Checks that the clock turns uneven display time into whole steps at 60 a second, and that the
// mixer turns queued clips into output samples. The clock carries unpaid time from one Advance to
// the next, so the steps of a single refresh may vary while their sum stays right. The mixer holds
// its voices between Mix calls, and each call moves them on by the samples it writes.
TEST(SdlFixedStepClock, PaysSixtyStepsPerSecondWhateverTheDisplayRate) {
    struct Case {
        double hz;
        int minSteps, maxSteps;  // per refresh
    };
    // The bounds follow from 60 / hz: 144 Hz owes about 0.42 steps a refresh, so 0 or 1, while
    // 59.94 Hz owes slightly more than one and now and then pays 2.
    for (const Case c : {Case{60.0, 1, 1}, Case{30.0, 2, 2}, Case{144.0, 0, 1}, Case{59.94, 1, 2},
                         Case{240.0, 0, 1}, Case{20.0, 3, 3}}) {
        SCOPED_TRACE(c.hz);
        FixedStepClock clock;
        int total = 0;
        const int refreshes = static_cast<int>(c.hz * 10.0);  // ten seconds
        for (int i = 0; i < refreshes; ++i) {
            const int steps = clock.Advance(1.0 / c.hz);
            EXPECT_GE(steps, c.minSteps);
            EXPECT_LE(steps, c.maxSteps);
            total += steps;
        }
        // One step of slack covers time still owed at the end and the cut refresh count: 59.94 Hz
        // gives 599 refreshes, not 599.4.
        EXPECT_NEAR(total, 600, 1);
    }
}

TEST(SdlFixedStepClock, AStallPaysALimitedCatchUpAndResetForgetsTimeAway) {
    FixedStepClock clock;
    // Five seconds would be 300 steps; the cap applies instead.
    EXPECT_EQ(clock.Advance(5.0), FixedStepClock::kMaxStepsPerUpdate);
    EXPECT_EQ(clock.Advance(0.0), 0) << "the rest of the stall is forgiven";
    // Shorter than one step of 1/60 second, so the time stays owed and gives Reset something to
    // clear.
    clock.Advance(0.01);
    EXPECT_GT(clock.owedSeconds(), 0.0);
    clock.Reset();
    EXPECT_EQ(clock.owedSeconds(), 0.0);
    EXPECT_NEAR(clock.untilNextStep(), FixedStepClock::kStepSeconds, 1e-12);
    EXPECT_EQ(clock.Advance(-1.0), 0) << "a clock that went backwards pays nothing";
}

SoundMixer::Samples Constant(float value, size_t n) {
    return std::make_shared<const std::vector<float>>(n, value);
}

TEST(SdlSoundMixer, PlaysEachClipOnceAtItsVolumeResampledToTheOutput) {
    SoundMixer mixer(44100);
    // 100 samples at 22050 Hz last 200 output samples.
    mixer.Play(Constant(0.5f, 100), 22050, 0.8f);
    // Filled with 9 so that the zero expected at index 250 proves Mix writes silence over old
    // contents.
    std::vector<float> out(300, 9.f);
    mixer.Mix(out.data(), out.size());
    EXPECT_FLOAT_EQ(out[0], 0.4f);
    EXPECT_FLOAT_EQ(out[150], 0.4f);
    EXPECT_FLOAT_EQ(out[250], 0.f);
    const int sounding =
        static_cast<int>(std::count_if(out.begin(), out.end(), [](float v) { return v != 0.f; }));
    // 100 * 44100 / 22050 = 200, with two samples of slack where the clip ends.
    EXPECT_NEAR(sounding, 200, 2);
    EXPECT_EQ(mixer.playingCount(), 0u);
    mixer.Mix(out.data(), out.size());
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0.f), 0.f) << "a one-shot does not repeat";
}

TEST(SdlSoundMixer, OverlappingSoundsAddUpAndAreClipped) {
    SoundMixer mixer(22050);
    mixer.Play(Constant(0.7f, 50), 22050, 1.f);
    mixer.Play(Constant(0.2f, 50), 22050, 1.f);
    std::vector<float> out(10);
    mixer.Mix(out.data(), out.size());
    EXPECT_FLOAT_EQ(out[0], 0.9f);
    mixer.Play(Constant(0.7f, 50), 22050, 1.f);
    mixer.Mix(out.data(), out.size());
    // The first two voices have used only 10 of their 50 samples, so the sum is 0.7 + 0.2 + 0.7 =
    // 1.6, cut to 1.
    EXPECT_FLOAT_EQ(out[0], 1.f);
    // Nothing to play, or nothing to hear, starts no voice.
    const size_t before = mixer.playingCount();
    mixer.Play(Constant(0.5f, 0), 22050, 1.f);
    mixer.Play(Constant(0.5f, 10), 22050, 0.f);
    mixer.Play(nullptr, 22050, 1.f);
    EXPECT_EQ(mixer.playingCount(), before);
}

TEST(SdlSoundMixer, TheOldestVoiceGivesWayWhenAllAreBusy) {
    SoundMixer mixer(22050);
    std::vector<SoundMixer::Samples> released;
    // Kept here so that the released buffer can be compared with it by pointer.
    const SoundMixer::Samples first = Constant(0.01f, 1000);
    mixer.Play(first, 22050, 1.f, &released);
    // Starts at 1 because the first clip already holds a voice. Mix is never called, so no voice
    // ends by itself.
    for (size_t i = 1; i < SoundMixer::kMaxVoices; ++i)
        mixer.Play(Constant(0.f, 1000), 22050, 1.f, &released);
    EXPECT_EQ(mixer.playingCount(), SoundMixer::kMaxVoices);
    // While a voice is still free, nothing is handed back.
    EXPECT_TRUE(released.empty());
    mixer.Play(Constant(0.f, 1000), 22050, 1.f, &released);
    EXPECT_EQ(mixer.playingCount(), SoundMixer::kMaxVoices);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], first);
}

}  // namespace
}  // namespace ac
