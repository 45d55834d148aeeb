#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"

namespace ac {

// The backend of tests and the simulator: it plays, opens and shows nothing, and records what it
// was asked so that a test can read it back. Everything it reports is what it was told.
class HeadlessBackend : public Backend {
public:
    struct PlayedSound {
        std::string clip;  // the clip's name
        float volume;
        int64_t frame;  // frame of the running engine, -1 when none runs
    };

    void PlaySound(const AudioClip& clip, float volume) override;
    // Records the link and reports it as taken; nothing is opened.
    bool OpenURL(std::string_view url) override;
    NetworkReachability reachability() const override { return reachability_; }
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
    void SetKeepScreenAwake(bool awake) override { keepScreenAwake_ = awake; }

    void SetReachability(NetworkReachability r) { reachability_ = r; }
    void SetScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

    const std::vector<PlayedSound>& sounds() const { return sounds_; }
    // How many times a clip of this name was played.
    int playCount(std::string_view clipName) const;
    const std::vector<std::string>& openedUrls() const { return urls_; }
    // -1 until the game sets one.
    int targetFrameRate() const { return targetFrameRate_; }
    bool keepScreenAwake() const { return keepScreenAwake_; }
    void ClearRecords();

private:
    std::vector<PlayedSound> sounds_;
    std::vector<std::string> urls_;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalArea;
    int width_ = 1080;
    int height_ = 1920;
    int targetFrameRate_ = -1;
    bool keepScreenAwake_ = false;
};

}  // namespace ac
