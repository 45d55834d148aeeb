/*
 * Keeps a list of notifications to show later and mirrors it in a JSON file, so that it survives a
 * restart. SendNotification adds to the list, ShowDue passes what has come due to the desktop and
 * then drops or reschedules it, and each change is saved. Shown entries are remembered in memory
 * so that a click, arriving in OnAction, can be matched by id; its content then waits for
 * GetLastNotificationIntent. Nothing here fires by itself: ShowDue has to be called for a
 * notification to appear.
 */
#include "services/LocalNotificationScheduler.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Debug.h"
#include "services/DesktopNotifier.h"

namespace ac {

using Json = nlohmann::json;

std::string_view ToString(IntentType type) {
    switch (type) {
        case IntentType::DEFAULT:
            return "DEFAULT";
        case IntentType::AFTER_3HOURS:
            return "AFTER_3HOURS";
        case IntentType::AFTER_1DAY:
            return "AFTER_1DAY";
    }
    // Reached only by a value outside the enumerators.
    return "DEFAULT";
}

namespace {

Json ToJson(const LocalNotificationScheduler::Pending& p) {
    const LocalNotification& n = p.notification;
    Json j;
    j["id"] = p.id;
    j["channel"] = p.channelId;
    j["title"] = n.Title;
    j["text"] = n.Text;
    j["small_icon"] = n.SmallIcon;
    j["large_icon"] = n.LargeIcon;
    // The instant in UTC ticks, so a change of time zone does not move the notification.
    j["fire_utc_ticks"] = n.FireTime.ToUniversalTime().Ticks();
    // For a human reader; FromJson takes the time from the ticks alone.
    j["fire_time"] = n.FireTime.ToString();
    j["repeat_seconds"] = n.RepeatInterval ? Json(*n.RepeatInterval) : Json(nullptr);
    j["style"] = n.Style;
    j["intent"] = n.IntentData;
    return j;
}

// Gives nothing when a required key is missing or a value has the wrong type. Icons, style and
// intent may be absent and then get empty or zero defaults.
std::optional<LocalNotificationScheduler::Pending> FromJson(const Json& j) {
    if (!j.is_object())
        return std::nullopt;
    LocalNotificationScheduler::Pending p;
    LocalNotification& n = p.notification;
    try {
        p.id = j.at("id").get<int>();
        p.channelId = j.at("channel").get<std::string>();
        n.Title = j.at("title").get<std::string>();
        n.Text = j.at("text").get<std::string>();
        n.SmallIcon = j.value("small_icon", std::string());
        n.LargeIcon = j.value("large_icon", std::string());
        n.FireTime =
            DateTime::FromTicks(j.at("fire_utc_ticks").get<std::int64_t>(), DateTimeKind::Utc);
        const Json& r = j.at("repeat_seconds");
        if (!r.is_null()) {
            const int seconds = r.get<int>();
            // Zero or less in the file counts as no repeat, since ShowDue divides by the interval.
            if (seconds > 0)
                n.RepeatInterval = seconds;
        }
        n.Style = j.value("style", 0);
        n.IntentData = j.value("intent", std::string());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    return p;
}

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(std::filesystem::path file,
                                                       const Clock& clock, DesktopNotifier* desktop)
    : file_(std::move(file)), clock_(clock), desktop_(desktop) {
    Load();
    if (desktop_) {
        desktop_->SetActionHandler(
            [this](int id, const std::string& action) { OnAction(id, action); });
    }
}

LocalNotificationScheduler::~LocalNotificationScheduler() {
    // The handler captures this object, so it must not stay with a notifier that lives longer.
    if (desktop_)
        desktop_->SetActionHandler({});
}

void LocalNotificationScheduler::Load() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const Json root = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    // The order of the tests matters: contains must hold before the key is read, because indexing
    // a const JSON object with a missing key is undefined.
    if (root.is_discarded() || !root.is_object() || !root.contains("pending") ||
        !root["pending"].is_array()) {
        Debug::Log("Notifications: ", file_.string(), " is unreadable; starting with none");
        return;
    }
    for (const Json& j : root["pending"]) {
        if (auto p = FromJson(j)) {
            // Keeps new ids clear of the loaded ones: after ids 3 and 7 the next is at least 8.
            nextId_ = std::max(nextId_, p->id + 1);
            pending_.push_back(std::move(*p));
        } else {
            Debug::Log("Notifications: a malformed entry of ", file_.string(), " was dropped");
        }
    }
}

void LocalNotificationScheduler::Save() const {
    Json root;
    root["pending"] = Json::array();
    for (const Pending& p : pending_)
        root["pending"].push_back(ToJson(p));
    // Written beside and renamed over, so a crash leaves the old list or the new one, whole.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    {
        // The block closes the stream, and so writes out its buffer, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << root.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        if (!out.good()) {
            Debug::Log("Notifications: cannot write ", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec)
        Debug::Log("Notifications: cannot replace ", file_.string(), ": ", ec.message());
}

// A channel with a known Id is replaced. Channels are not part of the saved file, so they have to
// be registered again in each run.
void LocalNotificationScheduler::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.Id == channel.Id; });
    if (it != channels_.end())
        *it = channel;
    else
        channels_.push_back(channel);
}

int LocalNotificationScheduler::SendNotification(const LocalNotification& notification,
                                                 std::string_view channelId) {
    Pending p{nextId_++, std::string(channelId), notification};
    // A fire time already past is accepted; the next ShowDue shows it.
    pending_.push_back(p);
    Save();
    Debug::Log("Notifications: scheduled ", p.id, " for ", notification.FireTime.ToString());
    return p.id;
}

std::optional<OpenedNotification> LocalNotificationScheduler::GetLastNotificationIntent() {
    std::optional<OpenedNotification> opened = std::move(opened_);
    // A moved-from optional still holds a value, so without the reset the same notification would
    // be handed out again.
    opened_.reset();
    return opened;
}

void LocalNotificationScheduler::CancelAllNotifications() {
    const bool had = !pending_.empty();
    pending_.clear();
    // A late click on one of these bubbles no longer finds its entry and is ignored.
    shown_.clear();
    if (had)
        Save();
    if (desktop_)
        desktop_->CloseAll();
}

// Returns how many notifications came due, whether or not there is a desktop to show them on.
int LocalNotificationScheduler::ShowDue() {
    const DateTime now = DateTime::UtcNow(clock_);
    int shown = 0;
    bool changed = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        LocalNotification& n = it->notification;
        if (now.TicksSince(n.FireTime) < 0) {
            ++it;
            continue;
        }
        // By the freedesktop convention, the "default" action is the one invoked by clicking the
        // bubble itself.
        if (desktop_)
            desktop_->Show(it->id, n.Title, n.Text, {}, {{"default", "Open"}});
        // Copied before the entry is rescheduled or erased below; after the erase, n refers to
        // nothing.
        shown_.push_back(*it);
        ++shown;
        changed = true;
        if (n.RepeatInterval) {
            // Missed repeats (the machine slept) are not shown one by one: the next is the first
            // one still ahead.
            const std::int64_t step = std::int64_t{*n.RepeatInterval} * DateTime::TicksPerSecond;
            const std::int64_t late = now.TicksSince(n.FireTime);
            // Whole missed steps plus one give a time strictly ahead of now. Due at 10:00 with a
            // repeat of 3600 seconds and shown at 12:30, it is 9000 seconds late: 9000 / 3600 is
            // 2, plus 1 is 3 steps, so the next is at 13:00. When exactly on time it moves one
            // step.
            n.FireTime = DateTime::FromTicks(
                n.FireTime.ToUniversalTime().Ticks() + (late / step + 1) * step, DateTimeKind::Utc);
            ++it;
        } else {
            it = pending_.erase(it);
        }
    }
    if (changed)
        Save();
    return shown;
}

void LocalNotificationScheduler::OnAction(int id, const std::string& action) {
    // A repeating notification may be listed several times under one id; the first match serves,
    // as the copies differ only in fire time.
    auto it =
        std::find_if(shown_.begin(), shown_.end(), [id](const Pending& p) { return p.id == id; });
    if (it == shown_.end())
        return;
    Debug::Log("Notifications: ", id, " opened (", action, ")");
    // Stored before the callback runs, so that the callback can already fetch it. A second click
    // before the fetch replaces the first.
    opened_ = OpenedNotification{it->notification.Title, it->notification.Text,
                                 it->notification.IntentData};
    if (onOpened_)
        onOpened_();
}

}  // namespace ac
