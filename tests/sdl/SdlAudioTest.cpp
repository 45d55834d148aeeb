// The window build's sound output on a machine without a sound card.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlAudio.h"

namespace ac {
namespace {

// ALSA, SDL's driver of last resort on Linux, prints many lines of its own to stderr when it is
// asked to open a device that is not there. Without a device, opening the sound says so in its
// error only (the game prints that as its one line) and writes nothing to stderr.
TEST(SdlAudio, WithoutAnOutputDeviceOpeningFailsQuietlyAndSaysWhy) {
    if (SDL_WasInit(SDL_INIT_AUDIO))
        GTEST_SKIP() << "SDL's audio was started before with another driver";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        GTEST_SKIP() << "no ALSA driver in this SDL: " << SDL_GetError();
    if (SDL_GetNumAudioDevices(0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << "this machine has a sound output";
    }
    SdlAudio audio;
    std::string error;
    ::testing::internal::CaptureStderr();
    const bool opened = audio.Open(&error);
    const std::string noise = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(error, "no audio output device (driver alsa)");
    EXPECT_EQ(noise, "");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "");
}

}  // namespace
}  // namespace ac
