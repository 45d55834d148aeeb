#include "platform/sdl/SdlAudio.h"

#include <string>
#include <vector>

#include "platform/Audio.h"

namespace ac {

namespace {
constexpr size_t kMaxCopies = 64;
}

SdlAudio::~SdlAudio() {
    Close();
}

bool SdlAudio::Open(std::string* error) {
    if (device_)
        return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
    }
    // With no output device at all, opening the default one fails anyway, and some drivers
    // (ALSA) first print many lines of their own to stderr; ask SDL for the devices instead.
    // A driver that cannot list its devices (-1) is still tried.
    if (SDL_GetNumAudioDevices(0) == 0) {
        if (error)
            *error = std::string("no audio output device (driver ") +
                     (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") + ")";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (error)
            *error = SDL_GetError();
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    // SDL's audio stays started (without a device) until the process ends, as its video does:
    // stopping it unloads the sound libraries, after which a leak checker cannot name what they
    // kept.
}

void SdlAudio::Callback(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<SdlAudio*>(self);
    audio->mixer_.Mix(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float));
}

SoundMixer::Samples SdlAudio::SamplesOf(const AudioClip& clip) {
    auto key = std::make_tuple(clip.name, clip.samples.size(), clip.sampleRate,
                               static_cast<const void*>(&clip));
    auto it = copies_.find(key);
    if (it != copies_.end())
        return it->second;
    if (copies_.size() >= kMaxCopies)
        copies_.erase(copies_.begin());
    auto samples = std::make_shared<const std::vector<float>>(clip.samples);
    copies_.emplace(std::move(key), samples);
    return samples;
}

void SdlAudio::Play(const AudioClip& clip, float volume) {
    if (!device_ || clip.samples.empty() || volume <= 0.f)
        return;
    SoundMixer::Samples samples = SamplesOf(clip);
    std::vector<SoundMixer::Samples> released;
    SDL_LockAudioDevice(device_);
    mixer_.Play(std::move(samples), clip.sampleRate, volume, &released);
    SDL_UnlockAudioDevice(device_);
}

size_t SdlAudio::playingCount() const {
    if (!device_)
        return 0;
    SDL_LockAudioDevice(device_);
    const size_t n = mixer_.playingCount();
    SDL_UnlockAudioDevice(device_);
    return n;
}

}  // namespace ac
