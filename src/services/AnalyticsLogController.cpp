/*
 * Hands events to whichever analytics service GameServices currently holds, on the Analytics
 * channel. The table is read on each call, so a service installed later is picked up, and with a
 * null entry the event is dropped.
 */
#include "services/AnalyticsLogController.h"

#include <string>

#include "services/AnalyticsService.h"
#include "services/GameServices.h"

namespace ac {

void AnalyticsLogController::TrackAnalyticsEvent(std::string_view text) {
    if (AnalyticsService* s = GameServices::Current().analytics)
        s->Send(EventService::Analytics, text, {});
}

// Keeps value an int in EventParam; the text overload stores a string.
void AnalyticsLogController::TrackAnalyticsEvent(std::string_view token, std::string_view key,
                                                 int value) {
    if (AnalyticsService* s = GameServices::Current().analytics)
        s->Send(EventService::Analytics, token, {EventParam{std::string(key), value}});
}

void AnalyticsLogController::TrackAnalyticsEvent(std::string_view token, std::string_view key,
                                                 std::string_view value) {
    if (AnalyticsService* s = GameServices::Current().analytics) {
        s->Send(EventService::Analytics, token, {EventParam{std::string(key), std::string(value)}});
    }
}

}  // namespace ac
