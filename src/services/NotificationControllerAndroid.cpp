/*
 * Builds the pause notification and its channel, and turns a re-open into a tracking event. The
 * two halves meet in IntentData: CreateNotification stores the intent's name as text, and
 * GetLasNotificationData compares the text that comes back with the same ToString names. Sending
 * and registering share kChannelId, so the two must keep naming the same channel.
 */
#include "services/NotificationControllerAndroid.h"

#include "economy/Converter.h"
#include "economy/MathHelper.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/EventTrackController.h"
#include "services/GameServices.h"

namespace ac {

namespace {

constexpr int kImportanceHigh = 4;
constexpr int kVisibilityPublic = 1;
constexpr int kStyleBigText = 2;

// Looked up at each use instead of being stored, and possibly null; callers then skip their
// scheduler work.
NotificationScheduler* Scheduler() {
    return GameServices::Current().notifications;
}

// What the colony earns in an hour away, as the welcome popup would offer it.
double HourlyGold() {
    return MathHelper::GetAFKGold(60);
}

}  // namespace

NotificationChannel NotificationControllerAndroid::Channel() {
    NotificationChannel c;
    c.Id = kChannelId;
    c.Name = "Vantorel Channel";
    c.Description = "Generic notifications";
    c.Importance = kImportanceHigh;
    c.CanBypassDnd = false;
    c.CanShowBadge = true;
    c.EnableLights = true;
    c.EnableVibration = true;
    c.LockScreenVisibility = kVisibilityPublic;
    return c;
}

std::string NotificationControllerAndroid::PauseText(double hourlyGold) {
    // The second figure is three times the first: 50 gold an hour is quoted as 50 and 150, each in
    // the form the formatter gives it.
    return "The ants collected " + Converter::NumberTextFormatter(hourlyGold, "F2") +
           " gold. Do you want to get x3 gold? (" +
           Converter::NumberTextFormatter(3.0 * hourlyGold, "F2") + ")";
}

void NotificationControllerAndroid::Start() {
    GetLasNotificationData();
    channel = Channel();
    if (NotificationScheduler* s = Scheduler())
        s->RegisterNotificationChannel(channel);
    Debug::Log("Notifications: channel ", channel.Id, " registered");
}

void NotificationControllerAndroid::OnApplicationPause(bool paused) {
    if (paused) {
        CreateNotification(PauseText(HourlyGold()), kDelaySeconds, kRepeatSeconds, "icon_0",
                           "icon_2", IntentType::DEFAULT);
        return;
    }
    // The opening is read before the cancel, so the re-open check does not depend on what
    // cancelling clears in the scheduler.
    GetLasNotificationData();
    if (NotificationScheduler* s = Scheduler()) {
        s->CancelAllNotifications();
        Debug::Log("Notifications: all cancelled");
    }
}

void NotificationControllerAndroid::CreateNotification(const std::string& text, int delayTime,
                                                       int repeatTime, const std::string& smallIcon,
                                                       const std::string& largeIcon,
                                                       IntentType intentType) {
    NotificationScheduler* s = Scheduler();
    if (!s)
        return;
    LocalNotification n;
    n.Title = kTitle;
    n.Text = text;
    n.SmallIcon = smallIcon;
    n.LargeIcon = largeIcon;
    // The delay counts from the engine's date clock: paused at 20:00 with 10800 seconds, the
    // notification is due at 23:00, and a repeat of 86400 seconds brings it back at 23:00 each
    // following day.
    n.FireTime = DateTime::Now(gameObject().engine().dateClock()).AddSeconds(delayTime);
    // The interval stays empty for -1, which is how the scheduler is told of a single
    // notification; storing -1 itself would look like a real interval.
    if (repeatTime != -1)
        n.RepeatInterval = repeatTime;
    n.Style = kStyleBigText;
    n.IntentData = std::string(ToString(intentType));
    s->SendNotification(n, kChannelId);
}

void NotificationControllerAndroid::GetLasNotificationData() {
    NotificationScheduler* s = Scheduler();
    if (!s)
        return;
    // By the scheduler's contract an opening is given out once, so the calls from Start and from
    // later resumes do not report the same one twice.
    const std::optional<OpenedNotification> opened = s->GetLastNotificationIntent();
    if (!opened)
        return;
    Debug::Log("Notifications: opened by ", opened->Title, " (", opened->IntentData, ")");
    EventTrackController* events = EventTrackController::instance;
    if (!events)
        return;
    // DEFAULT, the kind the pause notification carries, matches neither branch, so such an opening
    // is logged but not tracked.
    if (opened->IntentData == ToString(IntentType::AFTER_3HOURS))
        events->TrackNotificationAfter3Hours();
    else if (opened->IntentData == ToString(IntentType::AFTER_1DAY))
        events->TrackNotificationAfter1Day();
}

}  // namespace ac
