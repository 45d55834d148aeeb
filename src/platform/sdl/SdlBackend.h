#pragma once

#include <string>
#include <string_view>

#include "platform/Backend.h"

namespace ac {

class SdlAudio;

// The device services of the window build. The screen the game sees is the game's 9:16 part of
// the window (or of the offscreen image), so touches, camera rays and the interface agree.
class SdlBackend : public Backend {
public:
    void PlaySound(const AudioClip& clip, float volume) override;
    // Hands http(s) and market links to the desktop's handler (SDL_OpenURL, no shell). A desktop
    // has no handler for market links: with a web base set, a market link opens its web form.
    bool OpenURL(std::string_view url) override;
    // The web address that stands for a market link on this desktop ("" keeps market links).
    void SetMarketWebBase(std::string base) { marketWebBase_ = std::move(base); }
    // The link as the desktop opens it: a market link (any letter case) becomes the base
    // followed by what comes after "market://"; anything else, or every link without a base, is
    // returned unchanged.
    static std::string DesktopLink(std::string_view url, std::string_view marketWebBase);
    // Reachable while some network interface other than loopback is up with an address; nothing
    // is sent to find out.
    NetworkReachability reachability() const override;
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    void SetKeepScreenAwake(bool awake) override;

    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // Null for silence.
    void SetAudio(SdlAudio* audio) { audio_ = audio; }
    SdlAudio* audio() const { return audio_; }
    // What the game asked for; the window build steps at 60 frames a second whatever it says.
    int targetFrameRate() const { return targetFrameRate_; }

private:
    SdlAudio* audio_ = nullptr;
    std::string marketWebBase_;
    int width_ = 540;
    int height_ = 960;
    int targetFrameRate_ = -1;
};

}  // namespace ac
