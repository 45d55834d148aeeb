#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/NotificationScheduler.h"

namespace ac {

// A notification scheduler that keeps what it is asked, for tests to read. Cancelling drops
// every scheduled entry; `opened` is what the re-open check finds (once).
class RecordingNotifications : public NotificationScheduler {
public:
    struct Scheduled {
        int id;
        std::string channelId;
        LocalNotification notification;
    };

    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    int SendNotification(const LocalNotification& notification,
                         std::string_view channelId) override {
        scheduled.push_back({nextId, std::string(channelId), notification});
        return nextId++;
    }
    std::optional<OpenedNotification> GetLastNotificationIntent() override {
        ++openedChecks;
        std::optional<OpenedNotification> o = std::move(opened);
        opened.reset();
        return o;
    }
    void CancelAllNotifications() override {
        ++cancelAllCount;
        scheduled.clear();
    }

    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    std::optional<OpenedNotification> opened;
    int cancelAllCount = 0;
    int openedChecks = 0;
    int nextId = 1;
};

}  // namespace ac
