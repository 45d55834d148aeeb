#pragma once

#include <cstdint>
#include <string>

#include "platform/Audio.h"

namespace ac {

// What a synthesised sound is made of: a tone that glides from startHz to endHz (a sweep when
// they differ), mixed with white noise, shaped by an attack-hold-release envelope.
struct SynthParams {
    enum class Wave { Sine, Square, Triangle };
    std::string name;
    Wave wave = Wave::Sine;
    float startHz = 440.f;
    float endHz = 440.f;
    float noise = 0.f;      // share of white noise in the mix, 0 (pure tone) to 1 (pure noise)
    float duration = 0.2f;  // seconds
    float attack = 0.01f;   // seconds to rise from silence to full level
    float release = 0.1f;   // seconds to fall back to silence at the end
    float volume = 0.8f;    // peak level, 0 to 1
    uint32_t seed = 1;      // the noise is the same for the same seed
    int sampleRate = 22050;
};

// Makes short sound clips from a few numbers, so the game ships no sound files.
namespace SoundSynth {
AudioClipRef Make(const SynthParams& params);

// The cues of the colony: an ant biting food, a trap snapping shut, the ant eater's roar and the
// ant eater eating.
AudioClipRef Bite();
AudioClipRef Trap();
AudioClipRef Roar();
AudioClipRef Eat();
}  // namespace SoundSynth

}  // namespace ac
