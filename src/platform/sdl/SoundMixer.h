#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ac {

// Mixes one-shot sounds into a mono output stream: every voice plays its samples once, resampled
// to the output rate, at its volume; the sum is clipped to [-1, 1]. Not thread-safe: the audio
// device holds its lock around Play and Mix.
class SoundMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;
    static constexpr size_t kMaxVoices = 32;

    explicit SoundMixer(int outputRate) : outputRate_(outputRate) { voices_.reserve(kMaxVoices); }

    // Starts a voice. When every voice is busy the oldest one gives way. A finished voice's
    // samples are handed to `released` so that the caller frees them outside the audio lock.
    void Play(Samples samples, int sampleRate, float volume,
              std::vector<Samples>* released = nullptr);
    // Writes `frames` mixed samples (silence when nothing plays).
    void Mix(float* out, size_t frames);
    size_t playingCount() const;
    int outputRate() const { return outputRate_; }

private:
    struct Voice {
        Samples samples;
        double position = 0.0;  // in source samples
        double step = 1.0;      // source samples per output sample
        float volume = 1.f;
        bool done = false;
    };
    int outputRate_;
    std::vector<Voice> voices_;
};

}  // namespace ac
