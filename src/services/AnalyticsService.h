#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ac {

// The two outside services that receive milestone events: the attribution service identifies an
// event by a short token it issued, the analytics service by a readable name.
enum class EventService { Attribution, Analytics };

// One parameter of an event. The attribution service takes text values only (numbers are sent as
// decimal text); the analytics service also takes whole numbers.
struct EventParam {
    std::string key;
    std::variant<int, std::string> value;

    // The value as the service would show it: a number in decimal, a text as it is.
    [[nodiscard]] std::string Text() const;
    bool operator==(const EventParam&) const = default;
};
using EventParams = std::vector<EventParam>;

// Where the game's milestone events go. Fire and forget: a send never fails towards the caller,
// never throws and reports nothing back; an event the service cannot take is lost.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void Send(EventService service, std::string_view name, const EventParams& params) = 0;
};

std::string_view ToString(EventService service);

}  // namespace ac
