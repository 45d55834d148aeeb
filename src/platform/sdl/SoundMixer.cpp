/*
 * Keeps a list of voices, oldest first, and sums them on demand. Play appends a voice; Mix
 * advances each one by a fractional step through its source samples and only marks it done at the
 * end. Removal waits for the next Play, so Mix neither erases voices nor frees samples.
 */
#include "platform/sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace ac {

void SoundMixer::Play(Samples samples, int sampleRate, float volume,
                      std::vector<Samples>* released) {
    auto finished = [](const Voice& v) { return v.done; };
    for (Voice& v : voices_) {
        // Collected before the erase below, because remove_if moves voices over one another and
        // finished samples could not be picked out afterwards.
        if (v.done && released)
            released->push_back(std::move(v.samples));
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), finished), voices_.end());
    if (!samples || samples->empty() || sampleRate <= 0 || volume <= 0.f)
        return;
    if (voices_.size() >= kMaxVoices) {
        if (released)
            released->push_back(std::move(voices_.front().samples));
        voices_.erase(voices_.begin());
    }
    Voice v;
    v.samples = std::move(samples);
    // Samples at 22050 Hz going to a 44100 Hz output give a step of 0.5: two output samples per
    // source sample.
    v.step = static_cast<double>(sampleRate) / static_cast<double>(std::max(outputRate_, 1));
    v.volume = std::min(volume, 1.f);
    voices_.push_back(std::move(v));
}

void SoundMixer::Mix(float* out, size_t frames) {
    std::fill(out, out + frames, 0.f);
    for (Voice& v : voices_) {
        if (v.done)
            continue;
        const std::vector<float>& s = *v.samples;
        // Play refuses empty samples, so size() - 1 cannot wrap round.
        const double last = static_cast<double>(s.size() - 1);
        for (size_t i = 0; i < frames; ++i) {
            if (v.position > last) {
                v.done = true;
                break;
            }
            const auto at = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            const float a = s[at];
            const float b = at + 1 < s.size() ? s[at + 1] : 0.f;
            out[i] += (a + (b - a) * frac) * v.volume;
            v.position += v.step;
        }
        if (v.position > last)
            v.done = true;
    }
    for (size_t i = 0; i < frames; ++i)
        out[i] = std::clamp(out[i], -1.f, 1.f);
}

size_t SoundMixer::playingCount() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

}  // namespace ac
