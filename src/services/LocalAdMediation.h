#pragma once

#include <memory>
#include <string>

#include "platform/LifeToken.h"
#include "services/AdMediationService.h"

namespace ac {

class Component;
struct AdSettings;

// The ad mediation service of a player's own machine. It shows nothing and sends nothing: a
// requested rewarded video "loads" after a short delay of game time when the device reports a
// network, and fails after the same delay when it reports none. A loaded video stays loaded, as
// nothing ever plays it. The consent verdict it gives is configuration.
//
// Its timers are delayed calls on a small object of its own, kept across scene loads in the
// running engine; everything happens on the main thread.
class LocalAdMediation : public AdMediationService {
public:
    static constexpr const char* kNetworkName = "LocalMediation";
    static constexpr const char* kNoNetworkError = "No network connection";

    struct Options {
        std::string consentStatus = "None";
        double loadDelaySeconds = 3.0;
    };
    static Options FromSettings(const AdSettings& settings);

    explicit LocalAdMediation(Options options);
    ~LocalAdMediation() override;
    LocalAdMediation(const LocalAdMediation&) = delete;
    LocalAdMediation& operator=(const LocalAdMediation&) = delete;

    void Start(const AdStartConfig& config) override;
    void SetCallbacks(AdMediationCallbacks callbacks) override;
    [[nodiscard]] bool IsInitialized() const override { return initialized_; }

    void LoadRewardedVideo() override;
    [[nodiscard]] bool IsRewardedVideoLoaded() const override { return loaded_; }

    void OnPause() override;
    void OnStop() override;
    void OnStart() override;
    void OnResume() override;
    void OnDestroy() override;

    [[nodiscard]] const AdStartConfig& config() const { return config_; }
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool paused() const { return paused_; }

private:
    Component* Host();
    void FinishLoad();
    void ReportConsent();

    Options options_;
    AdStartConfig config_;
    AdMediationCallbacks callbacks_;
    WeakRef<Component> host_;
    // Lets the host's pending calls see that this service is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool initialized_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool paused_ = false;
};

}  // namespace ac
