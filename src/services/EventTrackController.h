#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/SingleInstance.h"
#include "services/ServiceSettings.h"

namespace ac {

// The game's one facade for milestone reports: each operation sends the attribution event, the
// analytics event, or both (attribution first). Analytics events pass through
// AnalyticsLogController. Reports are fire and forget; nothing waits for them, a missing service
// is skipped and a token that is not configured sends nothing to attribution.
//
// Callers: the level step (TrackLevel, MapComplateEvent), the first quit (AppClosedEvent), the
// first food's deliveries, the tutorial flags, the re-open check of notifications, and the
// reward dispatch (the reward operations). The tokens are configuration issued by the
// attribution service, read from the services settings file; this build sends the Android set,
// and the iOS twins are kept beside them.
class EventTrackController : public SingleInstance<EventTrackController, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline EventTrackController*& Instance = instance;

    // Tokens from the settings the game runs with.
    EventTrackController();
    explicit EventTrackController(const ServiceSettings& settings);

    // --- milestones ---
    // The first close of an installation; value is the saved count of foods eaten.
    void AppClosedEvent(int value);
    // The saved game level was raised to `level`; nothing is sent below 1 or above 50.
    void TrackLevel(int level);
    // The running world `mapIndex` (0-based) was completed.
    void MapComplateEvent(int mapIndex);
    // The player has tapped the tap button ten times.
    void TrackTapMechanicCompleted();
    // The first food of the first world: 10, 20 and 30 parts delivered.
    void TrackFirstFoodQuarterCompleted();
    void TrackFirstFoodHalfCompleted();
    void TrackFirstFoodThreeQuarterCompleted();
    void TrackWorldTransitionGuidenceCompleted();
    void TrackOpenWorldGuidenceCompleted();
    // The app was opened from the 3-hour or the 1-day notification.
    void TrackNotificationAfter3Hours();
    void TrackNotificationAfter1Day();

    // --- rewards granted with events ---
    void TrackLevelEndReward();
    void TrackAntForceReward();
    void Trackx2GoldReward();
    void Trackx2SpeedReward();
    void TrackTrapReward();
    void TrackWelcomeGoldx3();
    void TrackChestReward();

    // --- buttons a scene may wire; attribution only ---
    void Speedx2ClickedEvent();
    void Goldx2ClickedEvent();
    void BoostedAntClickedEvent();
    void ChestClickedEvent();
    void FoodCollectx3ClickedEvent();
    void WelcomeBackx3ClickedEvent();
    void TrapClickedEvent();

    // --- attribution tokens ---
    std::array<std::string, AttributionTokens::kLevelCount> AndroidLevelEventId;
    std::array<std::string, AttributionTokens::kLevelCount> IOSLevelEventId;
    std::string AndroidRewx2Gold, IOSRewx2Gold;
    std::string AndroidRewx2Speed, IOSRewx2Speed;
    std::string AndroidRewAntForce, IOSRewAntForce;
    std::string AndroidRewLevelEnd, IOSRewLevelEnd;
    std::string AndroidRewChest, IOSRewChest;
    std::string AndroidRewTrap, IOSRewTrap;
    std::string AndroidWelcomeGoldx3, IOSWelcomeGoldx3;
    std::string AndroidFirstFoodQuarterComplete, IOSFirstFoodQuarterComplete;
    std::string AndroidFirstFoodHalfComplete, IOSFirstFoodHalfComplete;
    std::string AndroidFirstFoodThreeQuarterComplete, IOSFirstFoodThreeQuarterComplete;
    // Held for the tutorials of speed, worker, power, trap and the tap; sent by no operation.
    std::string AndroidGuidenceSpeed, IOSGuidenceSpeed;
    std::string AndroidGuidenceWorker, IOSGuidenceWorker;
    std::string AndroidGuidencePower, IOSGuidencePower;
    std::string AndroidGuidenceTrap, IOSGuidenceTrap;
    std::string AndroidGuidenceWorldTransition, IOSGuidenceWorldTransition;
    std::string AndroidGuidenceOpenFirstWorld, IOSGuidenceOpenFirstWorld;
    std::string AndroidGuidenceTapClicker, IOSGuidenceTapClicker;
    std::string AndroidNotificationAfter3Hours, IOSNotificationAfter3Hours;
    std::string AndroidNotificationAfter1Day, IOSNotificationAfter1Day;

    // --- name tokens: each holds its own field name, passed in the token position as it is ---
    std::string TRACK_APP_CLOSED = "TRACK_APP_CLOSED";
    std::string TRACK_SPEEDx2 = "TRACK_SPEEDx2";
    std::string TRACK_GOLDx2 = "TRACK_GOLDx2";
    std::string TRACK_BOOSTED_ANTS = "TRACK_BOOSTED_ANTS";
    std::string TRACK_CHEST = "TRACK_CHEST";
    std::string TRACK_FOOD_END_COLLECTx3 = "TRACK_FOOD_END_COLLECTx3";
    std::string TRACK_WELCOME_BACK_COLLECTx3 = "TRACK_WELCOME_BACK_COLLECTx3";
    std::string TRACK_TRAP = "TRACK_TRAP";
    std::string TRACK_MAP_COMPLETED = "TRACK_MAP_COMPLETED_";

private:
    void TrackEvent(std::string_view eventId);
    void TrackEventWithParameter(std::string_view eventId, std::string_view key, int value);
    // One milestone: a debug line naming it, the attribution event, then the analytics event.
    void Milestone(std::string_view operation, std::string_view token, std::string_view name);
};

}  // namespace ac
