#pragma once

#include <string_view>

#include "platform/SingleInstance.h"

namespace ac {

// The thin wrapper through which every analytics event passes on its way to the analytics
// service. Its operations use no state of the instance, so they are static and work before the
// instance exists. Persistent: the first one lives across scene loads, a later copy removes
// itself.
class AnalyticsLogController
    : public SingleInstance<AnalyticsLogController, InstanceRule::Persistent> {
public:
    // An analytics event without parameters.
    static void TrackAnalyticsEvent(std::string_view text);
    // An analytics event with one parameter key = value.
    static void TrackAnalyticsEvent(std::string_view token, std::string_view key, int value);
    static void TrackAnalyticsEvent(std::string_view token, std::string_view key,
                                    std::string_view value);
};

}  // namespace ac
