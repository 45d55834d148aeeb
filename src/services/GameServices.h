#pragma once

namespace ac {

class AnalyticsService;
class AdMediationService;
class RemoteConfigService;
class NotificationScheduler;
class PushService;
class PingService;

// The outside services of a game run. The app installs the local implementations; tests install
// doubles. A null entry means the service is absent and calls to it are skipped.
struct GameServices {
    AnalyticsService* analytics = nullptr;
    AdMediationService* ads = nullptr;
    RemoteConfigService* remoteConfig = nullptr;
    NotificationScheduler* notifications = nullptr;
    PushService* push = nullptr;
    PingService* pings = nullptr;

    static GameServices& Current();
    static void Install(const GameServices& services);
};

}  // namespace ac
