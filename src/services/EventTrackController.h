#pragma once

#include <string>
#include <string_view>

#include "platform/SingleInstance.h"

namespace ac {

// The game's one facade for milestone reports: each operation sends the attribution event, the
// analytics event, or both (attribution first), through the installed analytics service. Reports
// are fire and forget; nothing waits for them and a missing service is skipped.
//
// The tokens are configuration issued by the attribution service. This build sends the Android
// set; the iOS twins are kept beside them so the two stay in one place.
class EventTrackController : public SingleInstance<EventTrackController, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline EventTrackController*& Instance = instance;

    EventTrackController();

    // The first close of an installation; value is the saved count of foods eaten.
    void AppClosedEvent(int value);
    // The saved game level was raised to `level`; the running world `mapIndex` (0-based) was
    // completed. Stand-ins that send the analytics side only, until the attribution tokens of
    // levels and maps are configured.
    void TrackLevel(int level);
    void MapComplateEvent(int mapIndex);
    // The player has tapped the tap button ten times.
    void TrackTapMechanicCompleted();
    // The first food of the first world: 10, 20 and 30 parts delivered.
    void TrackFirstFoodQuarterCompleted();
    void TrackFirstFoodHalfCompleted();
    void TrackFirstFoodThreeQuarterCompleted();

    // Attribution tokens.
    std::string AndroidFirstFoodQuarterComplete;
    std::string AndroidFirstFoodHalfComplete;
    std::string AndroidFirstFoodThreeQuarterComplete;
    std::string IOSFirstFoodQuarterComplete;
    std::string IOSFirstFoodHalfComplete;
    std::string IOSFirstFoodThreeQuarterComplete;

    // Name tokens: each holds its own field name, passed in the token position as it is.
    std::string TRACK_APP_CLOSED;

private:
    void TrackEvent(std::string_view eventId);
    void TrackEventWithParameter(std::string_view eventId, std::string_view key, int value);
    void TrackAnalyticsEvent(std::string_view name);
};

}  // namespace ac
