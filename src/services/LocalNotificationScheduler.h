#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/NotificationScheduler.h"

namespace ac {

class Clock;
class DesktopNotifier;

// The local-notification scheduler of a player's own machine. Pending notifications are kept in
// a file in the data folder (notifications.json), rewritten whole at each change, so they
// outlive the run that scheduled them. While the game waits in the background, the app calls
// ShowDue now and then: each notification whose time has come is shown on the desktop (when it
// has a notification service) and, if it repeats, moved on to its next time; a single one is
// then dropped. A bubble the player clicks becomes the notification that opened the app, and
// onOpened lets the app bring its window back.
class LocalNotificationScheduler : public NotificationScheduler {
public:
    static constexpr const char* kFileName = "notifications.json";

    struct Pending {
        int id = 0;
        std::string channelId;
        LocalNotification notification;
    };

    // desktop may be null: due notifications are then only moved on, never shown.
    LocalNotificationScheduler(std::filesystem::path file, const Clock& clock,
                               DesktopNotifier* desktop);
    ~LocalNotificationScheduler() override;
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification,
                         std::string_view channelId) override;
    std::optional<OpenedNotification> GetLastNotificationIntent() override;
    void CancelAllNotifications() override;

    // Shows what is due now; returns how many were shown.
    int ShowDue();
    void SetOnOpened(std::function<void()> onOpened) { onOpened_ = std::move(onOpened); }

    [[nodiscard]] const std::vector<Pending>& pending() const { return pending_; }
    [[nodiscard]] const std::vector<NotificationChannel>& channels() const { return channels_; }

private:
    void Load();
    void Save() const;
    void OnAction(int id, const std::string& action);

    std::filesystem::path file_;
    const Clock& clock_;
    DesktopNotifier* desktop_;
    std::vector<NotificationChannel> channels_;
    std::vector<Pending> pending_;
    // What each shown bubble was, so a click can say which notification opened the app.
    std::vector<Pending> shown_;
    std::optional<OpenedNotification> opened_;
    std::function<void()> onOpened_;
    int nextId_ = 1;
};

}  // namespace ac
