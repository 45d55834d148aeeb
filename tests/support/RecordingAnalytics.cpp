/*
 * Send appends each event to one list in order of arrival, and the queries scan that list afresh
 * on each call.
 */
#include "support/RecordingAnalytics.h"

namespace ac {

std::string RecordingAnalytics::Event::Param(std::string_view key) const {
    for (const EventParam& p : params) {
        // With a repeated key the first parameter wins.
        if (p.key == key)
            return p.Text();
    }
    // A parameter whose text is empty looks the same as a missing one; HasParam tells them apart.
    return {};
}

bool RecordingAnalytics::Event::HasParam(std::string_view key) const {
    for (const EventParam& p : params) {
        if (p.key == key)
            return true;
    }
    return false;
}

void RecordingAnalytics::Send(EventService service, std::string_view name,
                              const EventParams& params) {
    // The name is copied into a string because the view may not outlive the call.
    events_.push_back(Event{service, std::string(name), params});
}

int RecordingAnalytics::Count(std::string_view name) const {
    int n = 0;
    for (const Event& e : events_)
        n += e.name == name ? 1 : 0;
    return n;
}

int RecordingAnalytics::Count(EventService service, std::string_view name) const {
    int n = 0;
    for (const Event& e : events_)
        n += (e.service == service && e.name == name) ? 1 : 0;
    return n;
}

const RecordingAnalytics::Event* RecordingAnalytics::Last(std::string_view name) const {
    // Searches from the newest event back. The pointer returned leads into events_, so a later
    // Send or Clear can invalidate it.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

std::vector<std::string> RecordingAnalytics::Names() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const Event& e : events_)
        out.push_back(e.name);
    return out;
}

}  // namespace ac
