/*
 * Logs calls under their method names, which Count matches exactly, and plays the service's
 * answers back through the registered callbacks.
 */
#include "support/RecordingAdMediation.h"

#include <algorithm>
#include <utility>

namespace ac {

void RecordingAdMediation::Start(const AdStartConfig& config) {
    calls_.push_back("Start");
    starts.push_back(config);
    initialized = true;
}

void RecordingAdMediation::SetCallbacks(AdMediationCallbacks callbacks) {
    calls_.push_back("SetCallbacks");
    callbacks_ = std::move(callbacks);
}

void RecordingAdMediation::ReportReady(bool nowLoaded) {
    // Set before the callback runs, so that a listener asking IsRewardedVideoLoaded gets the new
    // answer. It changes even when no callback is registered.
    loaded = nowLoaded;
    if (callbacks_.onVideoReady)
        callbacks_.onVideoReady("Recording", 1.0);
}

void RecordingAdMediation::ReportFail(const std::string& error) {
    if (callbacks_.onVideoFail)
        callbacks_.onVideoFail(error);
}

void RecordingAdMediation::ReportConsent(const std::string& status) {
    if (callbacks_.onConsentVerdict)
        callbacks_.onConsentVerdict(status);
}

int RecordingAdMediation::Count(std::string_view call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

}  // namespace ac
