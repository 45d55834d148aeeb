#pragma once

namespace ac {

class AnalyticsService;
class AdMediationService;
class ReviewService;
class RemoteConfigService;
class NotificationScheduler;
class PushService;
class PingService;

// The outside services of a game run. The app installs the local implementations; tests install
// doubles. A null entry means the service is absent and calls to it are skipped.
//
// Flow: the app (main) reads config/services.json (ServiceSettings), builds the local services
// and installs them here before the first scene. The game's service components then reach them
// only through this table: RemoteSettingsController (remote configuration, answers posted to the
// main thread between frames), EventTrackController and AnalyticsLogController (analytics and
// attribution), NotificationControllerAndroid and PushController (notifications, push),
// InternetChecker and InternetConnect (pings, the web probe) and AdController (ad mediation).
// While the window waits minimised, the app lets the local notification scheduler show what is
// due; nothing in the game waits on any service.
struct GameServices {
    AnalyticsService* analytics = nullptr;
    AdMediationService* ads = nullptr;
    ReviewService* review = nullptr;
    RemoteConfigService* remoteConfig = nullptr;
    NotificationScheduler* notifications = nullptr;
    PushService* push = nullptr;
    PingService* pings = nullptr;

    [[nodiscard]] static GameServices& Current();
    static void Install(const GameServices& services);
};

}  // namespace ac
