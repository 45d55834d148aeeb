#pragma once

#include "platform/Backend.h"

namespace ac {

// The device of a simulated run: online, and it plays, opens and records nothing, so that hours
// of play keep no growing log and a frame costs only the game's own work.
class SilentBackend : public Backend {
public:
    void PlaySound(const AudioClip&, float) override {}
    bool OpenURL(std::string_view) override { return false; }
    NetworkReachability reachability() const override {
        return NetworkReachability::ReachableViaLocalArea;
    }
    int screenWidth() const override { return 1080; }
    int screenHeight() const override { return 1920; }
};

}  // namespace ac
