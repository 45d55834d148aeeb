#include "platform/Audio.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace ac {

namespace {

// The master volume belongs to the running engine, so that every run (and every test) starts at
// full volume whatever an earlier one left behind.
class AudioMixer final : public FrameSystem {
public:
    explicit AudioMixer(Engine& /*engine*/) {}
    float volume = 1.f;
    bool muted = false;
};

float g_volumeWithoutEngine = 1.f;
bool g_mutedWithoutEngine = false;

// The listener's volume and mute together, for a sound that asks both (one look for the mixer).
struct ListenerNow {
    float volume;
    bool muted;
};
ListenerNow ReadListener() {
    if (!Engine::HasCurrent())
        return {g_volumeWithoutEngine, g_mutedWithoutEngine};
    const AudioMixer& mixer = Engine::Current().GetSystem<AudioMixer>();
    return {mixer.volume, mixer.muted};
}

}  // namespace

float AudioListener::volume() {
    if (!Engine::HasCurrent())
        return g_volumeWithoutEngine;
    return Engine::Current().GetSystem<AudioMixer>().volume;
}

void AudioListener::SetVolume(float v) {
    float clamped = std::clamp(v, 0.f, 1.f);
    if (!Engine::HasCurrent()) {
        g_volumeWithoutEngine = clamped;
        return;
    }
    Engine::Current().GetSystem<AudioMixer>().volume = clamped;
}

bool AudioListener::muted() {
    if (!Engine::HasCurrent())
        return g_mutedWithoutEngine;
    return Engine::Current().GetSystem<AudioMixer>().muted;
}

void AudioListener::SetMuted(bool m) {
    if (!Engine::HasCurrent()) {
        g_mutedWithoutEngine = m;
        return;
    }
    Engine::Current().GetSystem<AudioMixer>().muted = m;
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    // A player on an inactive object is silent, like a muted one.
    if (!c || mute)
        return;
    const ListenerNow listener = ReadListener();
    if (listener.muted || !isActiveAndEnabled())
        return;
    float v = std::clamp(volume, 0.f, 1.f) * std::max(volumeScale, 0.f) * listener.volume;
    if (v <= 0.f)
        return;
    Engine& engine = gameObject().engine();
    if (!engine.services().backend)
        return;
    engine.backend().PlaySound(*c, std::min(v, 1.f));
}

}  // namespace ac
