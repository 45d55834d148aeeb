#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/AnalyticsService.h"

namespace ac {

// An analytics service that keeps every event it is sent, in order, for tests to read.
class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        EventService service;
        std::string name;
        EventParams params;

        // The text of parameter key, or empty when the event has none of that name.
        std::string Param(std::string_view key) const;
        bool HasParam(std::string_view key) const;
    };

    void Send(EventService service, std::string_view name, const EventParams& params) override;

    const std::vector<Event>& events() const { return events_; }
    // Events of that name, to either service or to the one given.
    int Count(std::string_view name) const;
    int Count(EventService service, std::string_view name) const;
    // The last event of that name, or null.
    const Event* Last(std::string_view name) const;
    // Names in the order sent, for readable failure messages.
    std::vector<std::string> Names() const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace ac
