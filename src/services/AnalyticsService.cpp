/*
 * Turns event parameters and service names into text.
 */
#include "services/AnalyticsService.h"

namespace ac {

std::string EventParam::Text() const {
    if (const int* n = std::get_if<int>(&value))
        return std::to_string(*n);
    return std::get<std::string>(value);
}

std::string_view ToString(EventService service) {
    switch (service) {
        case EventService::Attribution:
            return "attribution";
        case EventService::Analytics:
            return "analytics";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "unknown";
}

}  // namespace ac
