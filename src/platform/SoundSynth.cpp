/*
 * Computes sound clips sample by sample from a handful of parameters. Make runs one loop in which
 * a waveform at a gliding pitch is blended with seeded noise, then scaled by volume and envelope.
 * The running phase and the noise state carry over from one sample to the next, so samples must be
 * produced in order. The named cues are just parameter sets passed to Make.
 */
#include "platform/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/Mathf.h"

namespace ac {

namespace {

// A small generator of its own: a sound must not draw from the game's seeded random source, or
// playing it would change what a replayed run does.
class NoiseSource {
public:
    // Zero is replaced because xorshift would stay at zero for good.
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {  // -1 to 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483647.5f - 1.f;
    }

private:
    uint32_t state_;
};

float Tone(SynthParams::Wave wave, double phase) {  // phase in cycles
    double frac = phase - std::floor(phase);
    switch (wave) {
        case SynthParams::Wave::Sine:
            return static_cast<float>(std::sin(2.0 * Mathf::PI * frac));
        case SynthParams::Wave::Square:
            return frac < 0.5 ? 1.f : -1.f;
        case SynthParams::Wave::Triangle:
            return static_cast<float>(frac < 0.5 ? 4.0 * frac - 1.0 : 3.0 - 4.0 * frac);
    }
    return 0.f;
}

// Takes the lower of the two ramps, so a sound shorter than attack plus release peaks below full
// level. With duration 0.08 and release 0.05, t = 0.055 leaves 0.025 seconds and a level of 0.5.
float Envelope(float t, float duration, float attack, float release) {
    float level = 1.f;
    if (attack > 0.f && t < attack)
        level = t / attack;
    float untilEnd = duration - t;
    if (release > 0.f && untilEnd < release)
        level = std::min(level, untilEnd / release);
    return std::max(level, 0.f);
}

}  // namespace

AudioClipRef SoundSynth::Make(const SynthParams& p) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = p.name;
    clip->sampleRate = std::max(p.sampleRate, 1);
    const float duration = std::max(p.duration, 0.f);
    // 0.08 seconds at 22050 Hz makes 1764 samples; a zero or negative duration makes an empty
    // clip.
    const size_t count = static_cast<size_t>(std::lround(duration * clip->sampleRate));
    clip->samples.resize(count);
    const float noise = Mathf::Clamp01(p.noise);
    const float volume = Mathf::Clamp01(p.volume);
    NoiseSource rng(p.seed);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / clip->sampleRate;
        // The pitch glides linearly; the phase sums it so the wave stays continuous.
        float along = duration > 0.f ? t / duration : 0.f;
        float hz = p.startHz + (p.endHz - p.startHz) * along;
        float tone = Tone(p.wave, phase);
        // Each sample advances by its own pitch over the sample rate, 900 / 22050 or about 0.041
        // cycles at 900 Hz. A pitch below zero counts as zero, which holds the phase still.
        phase += static_cast<double>(std::max(hz, 0.f)) / clip->sampleRate;
        float mixed = tone * (1.f - noise) + rng.Next() * noise;
        clip->samples[i] = mixed * volume * Envelope(t, duration, p.attack, p.release);
    }
    return clip;
}

AudioClipRef SoundSynth::Bite() {
    return Make({.name = "bite",
                 .wave = SynthParams::Wave::Square,
                 .startHz = 900.f,
                 .endHz = 500.f,
                 .noise = 0.4f,
                 .duration = 0.08f,
                 .attack = 0.003f,
                 .release = 0.05f,
                 .volume = 0.5f,
                 .seed = 11});
}

AudioClipRef SoundSynth::Trap() {
    return Make({.name = "trap",
                 .wave = SynthParams::Wave::Square,
                 .startHz = 1600.f,
                 .endHz = 200.f,
                 .noise = 0.3f,
                 .duration = 0.25f,
                 .attack = 0.002f,
                 .release = 0.15f,
                 .volume = 0.8f,
                 .seed = 23});
}

AudioClipRef SoundSynth::Roar() {
    return Make({.name = "roar",
                 .wave = SynthParams::Wave::Triangle,
                 .startHz = 140.f,
                 .endHz = 70.f,
                 .noise = 0.5f,
                 .duration = 1.2f,
                 .attack = 0.15f,
                 .release = 0.5f,
                 .volume = 0.9f,
                 .seed = 37});
}

AudioClipRef SoundSynth::Eat() {
    return Make({.name = "eat",
                 .wave = SynthParams::Wave::Sine,
                 .startHz = 300.f,
                 .endHz = 120.f,
                 .noise = 0.6f,
                 .duration = 0.4f,
                 .attack = 0.01f,
                 .release = 0.2f,
                 .volume = 0.8f,
                 .seed = 41});
}

}  // namespace ac
