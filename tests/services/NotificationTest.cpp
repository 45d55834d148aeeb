/*
 * Checks local notifications and push permission from three sides: the game's controllers, the
 * scheduler that keeps pending notifications in a file, and the desktop that shows bubbles.
 * Controller tests boot a GameHarness and read what its recording services received after a pause
 * or resume. Scheduler tests move a ManualClock by hand, call ShowDue and feed clicks back through
 * a RecordingDesktop, so no real time passes. One test joins both halves by installing a real
 * scheduler into a running harness. Objects that hold pointers or references to others depend on
 * declaration and teardown order here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/DateTime.h"
#include "platform/Debug.h"
#include "platform/MainThread.h"
#include "platform/ManualClock.h"
#include "services/LibnotifyDesktop.h"
#include "services/LocalNotificationScheduler.h"
#include "services/LocalPush.h"
#include "services/NotificationControllerAndroid.h"
#include "services/PushController.h"
#include "support/GameHarness.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"

namespace ac {
namespace {

// The fixed start that clock offsets are counted from; FromParts gives an optional, and these
// parts form a valid date, so it is dereferenced directly.
const DateTime kNoon = *DateTime::FromParts(2026, 3, 1, 12, 0, 0, DateTimeKind::Utc);

// Dereferences the instance without a check, so call it while a GameHarness is alive.
NotificationControllerAndroid& Controller() {
    return *NotificationControllerAndroid::Instance;
}

TEST(Notifications, StartRegistersTheChannelOfTheGame) {
    GameHarness h;
    // Fatal on failure, because Controller() below would otherwise dereference null.
    ASSERT_NE(NotificationControllerAndroid::Instance, nullptr);
    ASSERT_EQ(h.notifications().channels.size(), 1u);
    const NotificationChannel& c = h.notifications().channels[0];
    EXPECT_EQ(c.Id, "id_notif");
    EXPECT_EQ(c.Name, "Vantorel Channel");
    EXPECT_EQ(c.Description, "Generic notifications");
    EXPECT_EQ(c.Importance, 4);
    EXPECT_FALSE(c.CanBypassDnd);
    EXPECT_TRUE(c.CanShowBadge);
    EXPECT_TRUE(c.EnableLights);
    EXPECT_TRUE(c.EnableVibration);
    EXPECT_EQ(c.LockScreenVisibility, 1);
    EXPECT_TRUE(c.VibrationPattern.empty());
    EXPECT_EQ(Controller().channel, c);
    // Starting runs the re-open check once; later counts in this suite build on that one.
    EXPECT_EQ(h.notifications().openedChecks, 1);
}

TEST(Notifications, APauseSchedulesTheGoldNotificationInThreeHoursRepeatingDaily) {
    GameHarnessOptions o;
    o.utcNow = kNoon;
    // An offset from UTC makes a mix-up of zones visible: 12:00 UTC is 13:00 local, so three hours
    // later is 16:00 local, while UTC hours would give 15.
    o.zoneOffsetMinutes = 60;
    GameHarness h(o);
    h.Pause();
    ASSERT_EQ(h.notifications().scheduled.size(), 1u);
    const auto& s = h.notifications().scheduled[0];
    EXPECT_EQ(s.channelId, "id_notif");
    const LocalNotification& n = s.notification;
    EXPECT_EQ(n.Title, "Vantorel Colony");
    EXPECT_EQ(n.SmallIcon, "icon_0");
    EXPECT_EQ(n.LargeIcon, "icon_2");
    EXPECT_EQ(n.Style, 2);
    EXPECT_EQ(n.IntentData, "DEFAULT");
    // In seconds: 24 * 3600 = 86400, one day.
    EXPECT_EQ(n.RepeatInterval, 86400);
    // Local time now plus three hours: 13:00 local at the pause, 16:00 local.
    EXPECT_EQ(n.FireTime.Kind(), DateTimeKind::Local);
    EXPECT_EQ(n.FireTime.Hour(), 16);
    // The difference is taken between instants, not clock faces: a Local time against a UTC one
    // gives 3 * 3600 = 10800 seconds, not the 14400 that comparing 16:00 with 12:00 would give.
    EXPECT_EQ(n.FireTime.TicksSince(h.clock().UtcNow()), 10800 * DateTime::TicksPerSecond);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The amounts that follow are covered by the PauseText test.
    EXPECT_EQ(n.Text.rfind("The ants collected ", 0), 0u) << n.Text;
}

TEST(Notifications, TwoPausesScheduleTwoAndTheNextResumeCancelsBoth) {
    GameHarness h;
    // The app reports going to the background twice, with no return in between.
    Controller().OnApplicationPause(true);
    // The second pause adds to the first one's notification: it neither replaces nor cancels it.
    Controller().OnApplicationPause(true);
    EXPECT_EQ(h.notifications().scheduled.size(), 2u);
    EXPECT_EQ(h.notifications().cancelAllCount, 0);
    Controller().OnApplicationPause(false);
    EXPECT_TRUE(h.notifications().scheduled.empty());
    EXPECT_EQ(h.notifications().cancelAllCount, 1);
    // A resume runs the re-open check first.
    EXPECT_EQ(h.notifications().openedChecks, 2);
}

TEST(Notifications, ThePauseTextQuotesTheHourAndThreeTimesItInShortForm) {
    // From 1000 up the amount is shortened with two decimals: 2500 reads 2.50K and 3 * 2500 = 7500
    // reads 7.50K. Small amounts such as 10 and 30 stay plain.
    EXPECT_EQ(NotificationControllerAndroid::PauseText(2500.0),
              "The ants collected 2.50K gold. Do you want to get x3 gold? (7.50K)");
    EXPECT_EQ(NotificationControllerAndroid::PauseText(10.0),
              "The ants collected 10 gold. Do you want to get x3 gold? (30)");
}

TEST(Notifications, ARepeatOfMinusOneSchedulesASingleNotification) {
    GameHarness h;
    // The third argument is the repeat in seconds, where -1 stands for no repeat and reaches the
    // service as an empty optional. The intent travels as the enumerator's name in text form.
    Controller().CreateNotification("hello", 60, -1, "a", "b", IntentType::AFTER_1DAY);
    Controller().CreateNotification("again", 60, 120, "a", "b", IntentType::AFTER_3HOURS);
    ASSERT_EQ(h.notifications().scheduled.size(), 2u);
    EXPECT_EQ(h.notifications().scheduled[0].notification.RepeatInterval, std::nullopt);
    EXPECT_EQ(h.notifications().scheduled[0].notification.IntentData, "AFTER_1DAY");
    EXPECT_EQ(h.notifications().scheduled[1].notification.RepeatInterval, 120);
    EXPECT_EQ(h.notifications().scheduled[1].notification.IntentData, "AFTER_3HOURS");
}

TEST(Notifications, TheReopenCheckReportsOnlyTheTimedKinds) {
    const struct {
        const char* intent;
        // Null means that no analytics event may be sent for this intent.
        const char* event;
    } rows[] = {
        {"AFTER_3HOURS", "VX_Reopen_After_3Hours"},
        {"AFTER_1DAY", "VX_Reopen_After_1Day"},
        {"DEFAULT", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.intent);
        // A new harness for each row keeps one row's opened notification and events out of the
        // next.
        GameHarness h;
        h.Pause();
        // Planted before the resume, since that is when the controller asks what was opened.
        h.notifications().opened = OpenedNotification{"Vantorel Colony", "text", row.intent};
        // Drops the events of the start and the pause, so the counts below cover the resume alone.
        h.analytics().Clear();
        h.Resume();
        if (row.event) {
            EXPECT_EQ(h.analytics().Count(EventService::Analytics, row.event), 1);
            EXPECT_EQ(h.analytics().events().size(), 2u);  // its attribution token first
        } else {
            EXPECT_TRUE(h.analytics().events().empty())
                << ::testing::PrintToString(h.analytics().Names());
        }
    }
}

// --- the local scheduler ---

LocalNotification Due(const DateTime& at, std::optional<int> repeat, const char* text = "t") {
    LocalNotification n;
    n.Title = "Vantorel Colony";
    n.Text = text;
    n.FireTime = at;
    // An empty optional makes the notification fire once; a number is the repeat in seconds.
    n.RepeatInterval = repeat;
    n.IntentData = "DEFAULT";
    return n;
}

TEST(LocalScheduler, PendingNotificationsOutliveTheRunAndACancelEmptiesTheFile) {
    // Declared first so that it is destroyed last, after the schedulers that use a file in it.
    test::TempDir dir;
    ManualClock clock;
    clock.SetUtcNow(kNoon);
    const auto file = LocalNotificationScheduler::FileIn(dir.path());
    {
        // Sending and keeping work without a desktop, hence the null pointer. The inner scope ends
        // this scheduler, so the next one can know the notifications from the file alone.
        LocalNotificationScheduler s(file, clock, nullptr);
        s.SendNotification(Due(kNoon.AddSeconds(10800), 86400, "first"), "id_notif");
        s.SendNotification(Due(kNoon.AddSeconds(60), std::nullopt, "second"), "id_notif");
    }
    {
        LocalNotificationScheduler s(file, clock, nullptr);
        // Order is that of sending, not of firing: "first" is due at second 10800 and still
        // precedes "second", due at second 60.
        ASSERT_EQ(s.pending().size(), 2u);
        EXPECT_EQ(s.pending()[0].notification.Text, "first");
        EXPECT_EQ(s.pending()[0].notification.RepeatInterval, 86400);
        EXPECT_EQ(s.pending()[0].notification.FireTime.TicksSince(kNoon),
                  10800 * DateTime::TicksPerSecond);
        EXPECT_EQ(s.pending()[1].notification.RepeatInterval, std::nullopt);
        // Identifiers go on from the file's.
        EXPECT_EQ(s.SendNotification(Due(kNoon, std::nullopt), "id_notif"), 3);
        s.CancelAllNotifications();
    }
    // A third scheduler on the same file proves that the cancel reached the disk and not just the
    // list in memory.
    LocalNotificationScheduler s(file, clock, nullptr);
    EXPECT_TRUE(s.pending().empty());
}

TEST(LocalScheduler, DueNotificationsShowOnTheDesktopAndRepeatsMoveOn) {
    test::TempDir dir;
    ManualClock clock;
    clock.SetUtcNow(kNoon);
    RecordingDesktop desktop;
    LocalNotificationScheduler s(LocalNotificationScheduler::FileIn(dir.path()), clock, &desktop);
    s.SendNotification(Due(kNoon.AddSeconds(10800), 86400, "daily"), "id_notif");
    s.SendNotification(Due(kNoon.AddSeconds(10800), std::nullopt, "once"), "id_notif");

    // One second short of the time nothing shows; at exactly 10800 it does, so the due time itself
    // counts as due.
    clock.SetUtcNow(kNoon.AddSeconds(10799));
    EXPECT_EQ(s.ShowDue(), 0);
    clock.SetUtcNow(kNoon.AddSeconds(10800));
    EXPECT_EQ(s.ShowDue(), 2);
    ASSERT_EQ(desktop.bubbles.size(), 2u);
    EXPECT_EQ(desktop.bubbles[0].title, "Vantorel Colony");
    EXPECT_EQ(desktop.bubbles[0].text, "daily");
    EXPECT_EQ(s.ShowDue(), 0);  // shown once, not again and again
    // The single notification is gone once shown, while the daily one stays, moved on by its
    // interval from its old time: 10800 + 86400 = 97200 seconds after noon.
    ASSERT_EQ(s.pending().size(), 1u);
    EXPECT_EQ(s.pending()[0].notification.FireTime.TicksSince(kNoon),
              (10800 + 86400) * DateTime::TicksPerSecond);

    // Three days asleep: one bubble, and the next time is still ahead.
    clock.SetUtcNow(kNoon.AddSeconds(10800 + 3 * 86400 + 5));
    // At second 270005 the daily times 97200, 183600 and 270000 have all passed, yet they collapse
    // into one bubble instead of three.
    EXPECT_EQ(s.ShowDue(), 1);
    EXPECT_GT(s.pending()[0].notification.FireTime.TicksSince(clock.UtcNow()), 0);

    // Cancelling takes the shown bubbles off the desktop too.
    s.CancelAllNotifications();
    EXPECT_EQ(desktop.closeAllCount, 1);
}

TEST(LocalScheduler, AClickedBubbleIsWhatTheReopenCheckFindsOnce) {
    test::TempDir dir;
    ManualClock clock;
    clock.SetUtcNow(kNoon);
    RecordingDesktop desktop;
    LocalNotificationScheduler s(LocalNotificationScheduler::FileIn(dir.path()), clock, &desktop);
    int raised = 0;
    s.SetOnOpened([&] { ++raised; });
    LocalNotification n = Due(kNoon, std::nullopt, "come back");
    n.IntentData = "AFTER_3HOURS";
    // The desktop reports clicks by this identifier, so the test keeps it to click the right
    // bubble.
    const int id = s.SendNotification(n, "id_notif");
    // Sending alone does not count as opening; the bubble has to be shown and clicked.
    EXPECT_EQ(s.GetLastNotificationIntent(), std::nullopt);
    ASSERT_EQ(s.ShowDue(), 1);

    desktop.Click(id + 100);  // a bubble this scheduler never showed
    EXPECT_EQ(raised, 0);
    desktop.Click(id);
    EXPECT_EQ(raised, 1);
    const auto opened = s.GetLastNotificationIntent();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->Text, "come back");
    EXPECT_EQ(opened->IntentData, "AFTER_3HOURS");
    // The first read consumes the opened notification, so a later check does not report the same
    // click again.
    EXPECT_EQ(s.GetLastNotificationIntent(), std::nullopt);
}

TEST(LocalScheduler, AGameMinimisedPastTheTimeShowsTheBubbleAndItsClickIsFoundOnResume) {
    test::TempDir dir;
    GameHarnessOptions o;
    o.utcNow = kNoon;
    RecordingDesktop desktop;
    // The harness's clock is the device's; the scheduler reads the same one.
    auto harness = std::make_unique<GameHarness>(o);
    LocalNotificationScheduler s(LocalNotificationScheduler::FileIn(dir.path()), harness->clock(),
                                 &desktop);
    // Copies the services in force and swaps one member, leaving the others as the harness set
    // them. This has to happen before the pause, or the notification would go to the harness's own
    // service.
    GameServices services = GameServices::Current();
    services.notifications = &s;
    GameServices::Install(services);

    harness->Pause();
    ASSERT_EQ(s.pending().size(), 1u);
    // 3 * 3600 = 10800 seconds, exactly the time the pause scheduled.
    harness->AdvanceClock(3 * 3600);
    EXPECT_EQ(s.ShowDue(), 1);
    ASSERT_EQ(desktop.bubbles.size(), 1u);
    EXPECT_EQ(desktop.bubbles[0].text.rfind("The ants collected ", 0), 0u);
    desktop.Click(desktop.bubbles[0].id);
    harness->analytics().Clear();
    harness->Resume();
    // The game's own notification carries "DEFAULT": found, and no event sent.
    EXPECT_TRUE(harness->analytics().events().empty());
    // Showing a daily notification leaves its next repeat pending, so the empty list is the work
    // of the resume's cancel, which also closes the bubbles.
    EXPECT_TRUE(s.pending().empty());
    EXPECT_EQ(desktop.closeAllCount, 1);
    // Ends the game while the scheduler and desktop still exist. Left to scope order, the
    // scheduler would be destroyed first, with the installed services still pointing at it.
    harness.reset();
}

// --- the desktop ---

// Sets an environment variable for the scope, and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it must
    // outlive this object, as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because the pointer from getenv may not
        // survive a later setenv or unsetenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, which differs from existing
        // with an empty value, so it is removed again.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Desktop, WithoutASessionBusNothingIsStartedOrShown) {
    // A session bus may also be found through a socket in the runtime directory, so this variable
    // is cleared along with the bus address.
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // deduce.
    for (const char* address : {static_cast<const char*>(nullptr), "", "disabled:"}) {
        ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address);
        EXPECT_FALSE(LibnotifyDesktop::SessionBusPresent());
        LibnotifyDesktop desktop("test");
        // Nothing is asserted on these two calls: the test passes if they return normally with no
        // bus.
        desktop.Show(1, "title", "text", {}, {{"default", "Open"}});
        desktop.CloseAll();
    }
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    // Presence is judged from the address without connecting, so a path with no bus behind it
    // still counts.
    EXPECT_TRUE(LibnotifyDesktop::SessionBusPresent());
}

// --- push ---

TEST(Push, ThePermissionQuestionIsAskedOnceAndTheAnswerKept) {
    test::TempDir dir;
    const auto file = LocalPush::FileIn(dir.path());
    std::vector<bool> answers;
    {
        // Declared before the push object that points to it, so it is destroyed after it.
        RecordingDesktop desktop;
        LocalPush push(file, &desktop);
        push.PromptForPushNotificationsWithUserResponse([&](bool a) { answers.push_back(a); });
        ASSERT_EQ(desktop.bubbles.size(), 1u);
        EXPECT_EQ(desktop.bubbles[0].actions.size(), 2u);
        desktop.Click(LocalPush::kPromptId, "default");  // a click on the bubble answers nothing
        EXPECT_TRUE(answers.empty());
        desktop.Click(LocalPush::kPromptId, "deny");
        // The refusal arrives during the click itself; no posted work has to run first.
        EXPECT_EQ(answers, std::vector<bool>{false});
    }
    RecordingDesktop desktop;
    LocalPush push(file, &desktop);
    EXPECT_EQ(push.answer(), false);
    // Empties work left by earlier tests, so RunPosted below does not run callbacks that belong to
    // them.
    MainThread::Clear();
    push.PromptForPushNotificationsWithUserResponse([&](bool a) { answers.push_back(a); });
    EXPECT_TRUE(desktop.bubbles.empty());
    // Runs posted work before the check, since the kept answer may arrive through that queue. The
    // second false comes from the file, with no new bubble.
    MainThread::RunPosted();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST(Push, WithoutADesktopServiceNothingIsAskedOrKept) {
    test::TempDir dir;
    LocalPush push(LocalPush::FileIn(dir.path()), nullptr);
    bool answered = false;
    push.PromptForPushNotificationsWithUserResponse([&](bool) { answered = true; });
    // Gives a posted answer its chance to arrive, so that false below means none was sent.
    MainThread::RunPosted();
    EXPECT_FALSE(answered);
    // No answer was given, so none is written, and a later run with a desktop can still ask.
    EXPECT_FALSE(std::filesystem::exists(LocalPush::FileIn(dir.path())));
}

TEST(Push, TheControllerStartsThePushServiceWithTheConfiguredIdentifierOnce) {
    test::TempDir dir;
    RecordingDesktop desktop;
    LocalPush push(LocalPush::FileIn(dir.path()), &desktop);
    GameHarnessOptions o;
    // Set before the harness is built, because the controller starts the service and asks its
    // question during that boot.
    o.services.push = &push;
    GameHarness h(o);
    EXPECT_EQ(push.appId().size(), 36u);
    EXPECT_EQ(push.display(), InFocusDisplay::Notification);
    EXPECT_EQ(desktop.bubbles.size(), 1u);
    desktop.Click(LocalPush::kPromptId, "allow");
    EXPECT_TRUE(Debug::Contains("PushPromptResponse accepted"));
    PushController* first = PushController::instance;
    h.LoadGameScene();
    // The bubble count alone would not reveal a second controller, since the answer kept from the
    // click already prevents another question; comparing the pointers does.
    EXPECT_EQ(PushController::instance, first);
    EXPECT_EQ(desktop.bubbles.size(), 1u);
}

}  // namespace
}  // namespace ac
