#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/SingleInstance.h"
#include "services/PingService.h"

namespace ac {

// Watches the network so that a lost connection does not leave the game without rewarded
// offers: every 5 seconds of game time, while no rewarded video is loaded, it pings two
// configured addresses; when the network answers after having been away (and once at start) it
// asks the ad layer to load a rewarded video.
//
// Flow: Start schedules InternetCheck (at once, then every 5 s). InternetCheck starts the pings;
// Update polls their done flags and, when all answered or 5 s passed, gives the verdict.
// Asks the ad layer through two calls the scene builder wires to AdController (whether a rewarded
// video is ready, load one), and starts pings through the PingService.
class InternetChecker : public SingleInstance<InternetChecker, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline InternetChecker*& Instance = instance;

    static constexpr float kCheckPeriod = 5.f;
    static constexpr float kPingTimeout = 5.f;

    std::array<std::string, 2> pingAddresses;
    std::array<std::unique_ptr<PingRequest>, 2> pings;
    float pingStartTime = 0.f;
    bool internetConnectBool = false;
    // The ad layer as this checker sees it; unset, no offer counts as ready and none is loaded.
    std::function<bool()> isRewardedVideoReady;
    std::function<void()> loadRewardedVideo;

    // Addresses from the settings the game runs with.
    InternetChecker();

    void Start() override;
    void Update() override;

    [[nodiscard]] bool IsInternetActive() const { return internetConnectBool; }
    void InternetCheck();

private:
    void Unavailable();
    void Available();
};

}  // namespace ac
