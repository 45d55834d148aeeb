#pragma once

#include <string>

#include "platform/SingleInstance.h"
#include "services/NotificationScheduler.h"

namespace ac {

// Brings the player back with local notifications. Whenever the app goes to the background it
// schedules one notification quoting what the colony earns in an hour, first after three hours
// and then every day; when the app comes back it cancels everything pending. On its first frame
// and on every resume it asks which notification opened the app, and reports the re-opens of
// the 3-hour and 1-day kinds.
//
// Flow: Start -> GetLasNotificationData -> register the channel. OnApplicationPause(true) ->
// CreateNotification. OnApplicationPause(false) -> GetLasNotificationData -> cancel all.
// Calls the notification scheduler of GameServices and EventTrackController.
class NotificationControllerAndroid
    : public SingleInstance<NotificationControllerAndroid, InstanceRule::FirstLiveWins> {
public:
    // First live wins. `Instance` is another name for `instance`.
    static inline NotificationControllerAndroid*& Instance = instance;

    static constexpr const char* kChannelId = "id_notif";
    static constexpr const char* kTitle = "Vantorel Colony";
    static constexpr int kDelaySeconds = 10800;
    static constexpr int kRepeatSeconds = 86400;

    NotificationChannel channel;

    void Start() override;
    void OnApplicationPause(bool paused) override;

    // Schedules one notification; repeatTime -1 means no repeats.
    void CreateNotification(const std::string& text, int delayTime, int repeatTime,
                            const std::string& smallIcon, const std::string& largeIcon,
                            IntentType intentType);
    // The re-open check.
    void GetLasNotificationData();

    // The text of the pause notification for the gold of one hour.
    static std::string PauseText(double hourlyGold);
    // The channel registered at start.
    static NotificationChannel Channel();
};

}  // namespace ac
