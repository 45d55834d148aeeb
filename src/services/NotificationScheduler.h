#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"

namespace ac {

// The intent data a local notification carries, stored as the member's name.
enum class IntentType { DEFAULT = 0, AFTER_3HOURS = 1, AFTER_1DAY = 2 };
std::string_view ToString(IntentType type);

// A channel that notifications are posted on, registered once per start.
struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    int Importance = 0;
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    int LockScreenVisibility = 0;
    std::vector<long long> VibrationPattern;

    bool operator==(const NotificationChannel&) const = default;
};

// One local notification as the game builds it.
struct LocalNotification {
    std::string Title;
    std::string Text;
    std::string SmallIcon;
    std::string LargeIcon;
    DateTime FireTime;
    // Seconds between repeats; none for a single notification.
    std::optional<int> RepeatInterval;
    int Style = 0;
    std::string IntentData;

    bool operator==(const LocalNotification&) const = default;
};

// The notification the player opened the app with.
struct OpenedNotification {
    std::string Title;
    std::string Text;
    std::string IntentData;

    bool operator==(const OpenedNotification&) const = default;
};

// The device's local-notification scheduler. All calls on the main thread; it shows what is due
// on its own.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;

    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    // Schedules the notification on the channel; returns its identifier.
    virtual int SendNotification(const LocalNotification& notification,
                                 std::string_view channelId) = 0;
    // The notification that brought the app back, once; nullopt when none did.
    virtual std::optional<OpenedNotification> GetLastNotificationIntent() = 0;
    // Cancels everything of the app, scheduled and shown.
    virtual void CancelAllNotifications() = 0;
};

}  // namespace ac
