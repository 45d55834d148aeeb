#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/AdMediationService.h"

namespace ac {

// An ad mediation service that keeps every call it gets, in order, and reports only when a test
// tells it to. `loaded` is what it answers to the readiness question.
class RecordingAdMediation : public AdMediationService {
public:
    explicit RecordingAdMediation(bool startLoaded = false) : loaded(startLoaded) {}

    void Start(const AdStartConfig& config) override;
    void SetCallbacks(AdMediationCallbacks callbacks) override;
    bool IsInitialized() const override { return initialized; }
    void LoadRewardedVideo() override { calls_.push_back("LoadRewardedVideo"); }
    bool IsRewardedVideoLoaded() const override { return loaded; }
    void OnPause() override { calls_.push_back("OnPause"); }
    void OnStop() override { calls_.push_back("OnStop"); }
    void OnStart() override { calls_.push_back("OnStart"); }
    void OnResume() override { calls_.push_back("OnResume"); }
    void OnDestroy() override { calls_.push_back("OnDestroy"); }

    // Reports as the service would; each is skipped while no callback is registered.
    void ReportReady(bool nowLoaded = true);
    void ReportFail(const std::string& error = "no fill");
    void ReportConsent(const std::string& status);

    bool loaded = false;
    bool initialized = false;
    std::vector<AdStartConfig> starts;

    const std::vector<std::string>& calls() const { return calls_; }
    int Count(std::string_view call) const;
    void ClearCalls() { calls_.clear(); }

private:
    AdMediationCallbacks callbacks_;
    std::vector<std::string> calls_;
};

}  // namespace ac
