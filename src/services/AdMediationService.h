#pragma once

#include <functional>
#include <string>

namespace ac {

// What the ad mediation service is started with, once per run.
struct AdStartConfig {
    std::string androidAppId;
    std::string iosAppId;
    std::string androidRewardedZoneId;
    std::string iosRewardedZoneId;
    // "1" when the player agreed to the privacy question, else "0".
    std::string userConsent = "0";

    bool operator==(const AdStartConfig&) const = default;
};

// The three reports the service sends back, always on the main thread.
struct AdMediationCallbacks {
    // A rewarded video has loaded.
    std::function<void(const std::string& networkName, double ecpm)> onVideoReady;
    // Loading a rewarded video failed.
    std::function<void(const std::string& errorMessage)> onVideoFail;
    // Whether privacy-consent rules apply to this player; "None" means they do not.
    std::function<void(const std::string& consentStatus)> onConsentVerdict;
};

// The outside ad mediation service. The game shows no advertisement: it only treats a loaded
// rewarded video as the availability of rewarded offers, and takes the consent verdict from it.
// Fire and forget: no call returns an error, and reports come later through the callbacks.
class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual void Start(const AdStartConfig& config) = 0;
    virtual void SetCallbacks(AdMediationCallbacks callbacks) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;

    virtual void LoadRewardedVideo() = 0;
    [[nodiscard]] virtual bool IsRewardedVideoLoaded() const = 0;

    // Lifecycle notifications, forwarded from the app's pause, resume and quit.
    virtual void OnPause() = 0;
    virtual void OnStop() = 0;
    virtual void OnStart() = 0;
    virtual void OnResume() = 0;
    virtual void OnDestroy() = 0;
};

}  // namespace ac
