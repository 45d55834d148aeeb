#pragma once

namespace ac {

class AnalyticsService;
class AdMediationService;
class ReviewService;

// The outside services of a game run. The app installs the local implementations; tests install
// doubles. A null entry means the service is absent and calls to it are skipped.
struct GameServices {
    AnalyticsService* analytics = nullptr;
    AdMediationService* ads = nullptr;
    ReviewService* review = nullptr;

    static GameServices& Current();
    static void Install(const GameServices& services);
};

}  // namespace ac
