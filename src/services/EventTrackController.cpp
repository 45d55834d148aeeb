#include "services/EventTrackController.h"

#include <string>

#include "platform/Debug.h"
#include "services/AnalyticsService.h"
#include "services/GameServices.h"

namespace ac {

EventTrackController::EventTrackController()
    : AndroidFirstFoodQuarterComplete("k3vq8d"),
      AndroidFirstFoodHalfComplete("p0w7ja"),
      AndroidFirstFoodThreeQuarterComplete("z5m2rc"),
      IOSFirstFoodQuarterComplete("h8t1xe"),
      IOSFirstFoodHalfComplete("b6n4ug"),
      IOSFirstFoodThreeQuarterComplete("y2c9sl"),
      TRACK_APP_CLOSED("TRACK_APP_CLOSED") {}

void EventTrackController::AppClosedEvent(int value) {
    Debug::Log("AppClosedEvent ", value);
    TrackEventWithParameter(TRACK_APP_CLOSED, "Level", value);
}

void EventTrackController::TrackLevel(int level) {
    Debug::Log("TrackLevel ", level);
    if (level < 1 || level > 50)
        return;
    TrackAnalyticsEvent("VX_level_complete_" + std::to_string(level));
}

void EventTrackController::MapComplateEvent(int mapIndex) {
    Debug::Log("MapComplateEvent ", mapIndex);
}

void EventTrackController::TrackTapMechanicCompleted() {
    Debug::Log("TrackTapMechanicCompleted");
    TrackAnalyticsEvent("VX_Tap_Mechanic_Completed");
}

void EventTrackController::TrackFirstFoodQuarterCompleted() {
    Debug::Log("TrackFirstFoodQuarterCompleted");
    TrackEvent(AndroidFirstFoodQuarterComplete);
    TrackAnalyticsEvent("VX_F1_Quarter_Completed");
}

void EventTrackController::TrackFirstFoodHalfCompleted() {
    Debug::Log("TrackFirstFoodHalfCompleted");
    TrackEvent(AndroidFirstFoodHalfComplete);
    TrackAnalyticsEvent("VX_F1_Half_Completed");
}

void EventTrackController::TrackFirstFoodThreeQuarterCompleted() {
    Debug::Log("TrackFirstFoodThreeQuarterCompleted");
    TrackEvent(AndroidFirstFoodThreeQuarterComplete);
    TrackAnalyticsEvent("VX_F1_ThreeQuarter_Completed");
}

void EventTrackController::TrackEvent(std::string_view eventId) {
    if (AnalyticsService* s = GameServices::Current().analytics) {
        s->Send(EventService::Attribution, eventId, {});
    }
}

void EventTrackController::TrackEventWithParameter(std::string_view eventId, std::string_view key,
                                                   int value) {
    if (AnalyticsService* s = GameServices::Current().analytics) {
        // The attribution service takes callback parameters as text.
        s->Send(EventService::Attribution, eventId,
                {EventParam{std::string(key), std::to_string(value)}});
    }
}

void EventTrackController::TrackAnalyticsEvent(std::string_view name) {
    if (AnalyticsService* s = GameServices::Current().analytics) {
        s->Send(EventService::Analytics, name, {});
    }
}

}  // namespace ac
