#pragma once

#include <filesystem>
#include <string>

#include "platform/SingleInstance.h"
#include "popups/PopupType.h"
#include "services/AdMediationService.h"
#include "services/AdSettings.h"

namespace ac {

// Stands between the game and the ad mediation service, and grants every rewarded offer. A
// caller records the reward kind (and, for gold, the amount) and then asks for the offer; the
// reward is granted at once, no advertisement is shown. The service's holding of a loaded
// rewarded video is what makes offers available.
//
// Persistent: the first one lives across scene loads; one brought by a later scene removes
// itself at once.
class AdController : public SingleInstance<AdController, InstanceRule::Persistent> {
public:
    // Selects the test identifier set instead of the production set.
    bool isTest = false;
    // Built on the first frame, kept for the run.
    AdStartConfig config;
    // Reward kind of the offer under way; written by the caller before it asks.
    PopupType currentPopUpType = PopupType::CONGRATS;
    // Gold granted by the gold reward kinds (CONGRATS, WELCOME, VIP); written by the caller.
    double coinValue = 0.0;
    // Where the identifiers come from.
    std::filesystem::path settingsPath = AdSettings::DefaultPath();

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Takes the offer under way. Grants nothing while the popup manager's gate is clear.
    void ShowRewardedVideo();
    // Grants the offer under way past the gate, with its event.
    void OnVideoComplete();
    void GiveReward(bool sendEvent);
    [[nodiscard]] bool IsRewardedVideoReady() const;
    void LoadRewardedVideo();

    // Reports of the ad mediation service.
    void OnVideoReady(const std::string& networkName, double ecpm);
    void OnVideoFail(const std::string& errorMessage);
    void privacyConsentRequired(const std::string& consentStatus);

private:
    static AdMediationService* Service();
    void StartBoostTimer(PopupType kind);
    void Grant(PopupType kind);
    void GrantGold();
    void OfferRating();
    void SendRewardEvent(PopupType kind);
};

}  // namespace ac
