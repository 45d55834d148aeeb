#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/SoundMixer.h"

namespace ac {

struct AudioClip;

// The sound output of the window build: one SDL audio device fed by a SoundMixer. When no device
// opens (no sound card, a server that is not running) the game stays silent and Play does
// nothing.
class SdlAudio {
public:
    static constexpr int kOutputRate = 44100;

    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts SDL's audio and opens the default device; false (with why) when there is none.
    bool Open(std::string* error = nullptr);
    void Close();
    bool isOpen() const { return device_ != 0; }
    // Plays the clip once at `volume` (the master volume already applied).
    void Play(const AudioClip& clip, float volume);
    size_t playingCount() const;

private:
    static void Callback(void* self, Uint8* stream, int len);
    SoundMixer::Samples SamplesOf(const AudioClip& clip);

    SDL_AudioDeviceID device_ = 0;
    SoundMixer mixer_{kOutputRate};
    // Copies of the clips played so far, so that a clip is copied once, not on every play.
    std::map<std::tuple<std::string, size_t, int, const void*>, SoundMixer::Samples> copies_;
};

}  // namespace ac
