/*
 * Turns game milestones into events for two outside services. The constructor fills the
 * attribution tokens from the settings; after that each operation writes a debug line and hands a
 * token to attribution, a name to AnalyticsLogController, or both. Milestone is the shared path
 * for operations that send both with a fixed name, while TrackLevel builds its name from the
 * level. The service is looked up at the time of the call, and an empty token drops only the
 * attribution half.
 */
#include "services/EventTrackController.h"

#include <string>

#include "platform/Debug.h"
#include "services/AnalyticsLogController.h"
#include "services/AnalyticsService.h"
#include "services/GameServices.h"

namespace ac {

EventTrackController::EventTrackController() : EventTrackController(ServiceSettings::Current()) {}

// Copies both platform sets, though the operations here read only the Android fields. The level
// tokens are copied as whole arrays, the single ones by name through the table below.
EventTrackController::EventTrackController(const ServiceSettings& settings) {
    const AttributionTokens& a = settings.android;
    const AttributionTokens& i = settings.ios;
    AndroidLevelEventId = a.LevelEventId;
    IOSLevelEventId = i.LevelEventId;
    struct Pair {
        const char* name;
        std::string* android;
        std::string* ios;
    };
    // Each row ties a settings name to its two fields. A new token needs a row here: without one
    // its field stays empty, and TrackEvent then drops the event with only a debug line.
    const Pair pairs[] = {
        {"Rewx2Gold", &AndroidRewx2Gold, &IOSRewx2Gold},
        {"Rewx2Speed", &AndroidRewx2Speed, &IOSRewx2Speed},
        {"RewAntForce", &AndroidRewAntForce, &IOSRewAntForce},
        {"RewLevelEnd", &AndroidRewLevelEnd, &IOSRewLevelEnd},
        {"RewChest", &AndroidRewChest, &IOSRewChest},
        {"RewTrap", &AndroidRewTrap, &IOSRewTrap},
        {"WelcomeGoldx3", &AndroidWelcomeGoldx3, &IOSWelcomeGoldx3},
        {"FirstFoodQuarterComplete", &AndroidFirstFoodQuarterComplete,
         &IOSFirstFoodQuarterComplete},
        {"FirstFoodHalfComplete", &AndroidFirstFoodHalfComplete, &IOSFirstFoodHalfComplete},
        {"FirstFoodThreeQuarterComplete", &AndroidFirstFoodThreeQuarterComplete,
         &IOSFirstFoodThreeQuarterComplete},
        {"GuidenceSpeed", &AndroidGuidenceSpeed, &IOSGuidenceSpeed},
        {"GuidenceWorker", &AndroidGuidenceWorker, &IOSGuidenceWorker},
        {"GuidencePower", &AndroidGuidencePower, &IOSGuidencePower},
        {"GuidenceTrap", &AndroidGuidenceTrap, &IOSGuidenceTrap},
        {"GuidenceWorldTransition", &AndroidGuidenceWorldTransition, &IOSGuidenceWorldTransition},
        {"GuidenceOpenFirstWorld", &AndroidGuidenceOpenFirstWorld, &IOSGuidenceOpenFirstWorld},
        {"GuidenceTapClicker", &AndroidGuidenceTapClicker, &IOSGuidenceTapClicker},
        {"NotificationAfter3Hours", &AndroidNotificationAfter3Hours, &IOSNotificationAfter3Hours},
        {"NotificationAfter1Day", &AndroidNotificationAfter1Day, &IOSNotificationAfter1Day},
    };
    for (const Pair& p : pairs) {
        *p.android = a.Named(p.name);
        *p.ios = i.Named(p.name);
    }
}

void EventTrackController::AppClosedEvent(int value) {
    Debug::Log("AppClosedEvent ", value);
    // The count travels as a parameter, not in the event name: value 5 is sent as TRACK_APP_CLOSED
    // with Level = "5".
    TrackEventWithParameter(TRACK_APP_CLOSED, "Level", value);
}

void EventTrackController::TrackLevel(int level) {
    Debug::Log("TrackLevel ", level);
    // Must come before the array access: level counts from 1 and the array from 0, so level 1
    // reads index 0 and kLevelCount reads the last entry. A level outside the range leaves only
    // the debug line.
    if (level < 1 || level > AttributionTokens::kLevelCount)
        return;
    TrackEvent(AndroidLevelEventId[static_cast<size_t>(level - 1)]);
    // Sent even when the level's token is empty, since TrackEvent skips only its own half; level 7
    // gives VX_level_complete_7.
    AnalyticsLogController::TrackAnalyticsEvent("VX_level_complete_" + std::to_string(level));
}

void EventTrackController::MapComplateEvent(int mapIndex) {
    Debug::Log("MapComplateEvent ", mapIndex);
    // The name counts from 1, so mapIndex 0 is sent as TRACK_MAP_COMPLETED_1; the prefix already
    // ends in an underscore.
    TrackEvent(TRACK_MAP_COMPLETED + std::to_string(mapIndex + 1));
}

void EventTrackController::Milestone(std::string_view operation, std::string_view token,
                                     std::string_view name) {
    Debug::Log(operation);
    // An empty token ends only the attribution half here; the analytics event below still goes
    // out.
    TrackEvent(token);
    AnalyticsLogController::TrackAnalyticsEvent(name);
}

// Stays outside Milestone because it has no attribution event; an empty token passed there would
// log a "not configured" line on each call.
void EventTrackController::TrackTapMechanicCompleted() {
    Debug::Log("TrackTapMechanicCompleted");
    AnalyticsLogController::TrackAnalyticsEvent("VX_Tap_Mechanic_Completed");
}

void EventTrackController::TrackFirstFoodQuarterCompleted() {
    Milestone("TrackFirstFoodQuarterCompleted", AndroidFirstFoodQuarterComplete,
              "VX_F1_Quarter_Completed");
}

void EventTrackController::TrackFirstFoodHalfCompleted() {
    Milestone("TrackFirstFoodHalfCompleted", AndroidFirstFoodHalfComplete, "VX_F1_Half_Completed");
}

void EventTrackController::TrackFirstFoodThreeQuarterCompleted() {
    Milestone("TrackFirstFoodThreeQuarterCompleted", AndroidFirstFoodThreeQuarterComplete,
              "VX_F1_ThreeQuarter_Completed");
}

void EventTrackController::TrackWorldTransitionGuidenceCompleted() {
    Milestone("TrackWorldTransitionGuidenceCompleted", AndroidGuidenceWorldTransition,
              "VX_World_Transition_Completed");
}

void EventTrackController::TrackOpenWorldGuidenceCompleted() {
    Milestone("TrackOpenWorldGuidenceCompleted", AndroidGuidenceOpenFirstWorld,
              "VX_Open_World_Completed");
}

void EventTrackController::TrackNotificationAfter3Hours() {
    Milestone("TrackNotificationAfter3Hours", AndroidNotificationAfter3Hours,
              "VX_Reopen_After_3Hours");
}

void EventTrackController::TrackNotificationAfter1Day() {
    Milestone("TrackNotificationAfter1Day", AndroidNotificationAfter1Day, "VX_Reopen_After_1Day");
}

void EventTrackController::TrackLevelEndReward() {
    Milestone("TrackLevelEndReward", AndroidRewLevelEnd, "VX_Rew_Level_End");
}

void EventTrackController::TrackAntForceReward() {
    Milestone("TrackAntForceReward", AndroidRewAntForce, "VX_Rew_AntForce");
}

void EventTrackController::Trackx2GoldReward() {
    Milestone("Trackx2GoldReward", AndroidRewx2Gold, "VX_Rew_X2Gold");
}

void EventTrackController::Trackx2SpeedReward() {
    Milestone("Trackx2SpeedReward", AndroidRewx2Speed, "VX_Rew_X2Speed");
}

void EventTrackController::TrackTrapReward() {
    Milestone("TrackTrapReward", AndroidRewTrap, "VX_Ant_In_Out");
}

void EventTrackController::TrackWelcomeGoldx3() {
    Milestone("TrackWelcomeGoldx3", AndroidWelcomeGoldx3, "VX_Welcome_Gold_x3");
}

void EventTrackController::TrackChestReward() {
    Milestone("TrackChestReward", AndroidRewChest, "VX_Rew_Chest");
}

// The button operations pass a name token that the class sets itself, so the settings file plays
// no part and the empty check in TrackEvent lets them through. This one reports the click;
// Trackx2SpeedReward reports the reward under its own configured token.
void EventTrackController::Speedx2ClickedEvent() {
    Debug::Log("Speedx2ClickedEvent");
    TrackEvent(TRACK_SPEEDx2);
}

void EventTrackController::Goldx2ClickedEvent() {
    Debug::Log("Goldx2ClickedEvent");
    TrackEvent(TRACK_GOLDx2);
}

void EventTrackController::BoostedAntClickedEvent() {
    Debug::Log("BoostedAntClickedEvent");
    TrackEvent(TRACK_BOOSTED_ANTS);
}

void EventTrackController::ChestClickedEvent() {
    Debug::Log("ChestClickedEvent");
    TrackEvent(TRACK_CHEST);
}

void EventTrackController::FoodCollectx3ClickedEvent() {
    Debug::Log("FoodCollectx3ClickedEvent");
    TrackEvent(TRACK_FOOD_END_COLLECTx3);
}

void EventTrackController::WelcomeBackx3ClickedEvent() {
    Debug::Log("WelcomeBackx3ClickedEvent");
    TrackEvent(TRACK_WELCOME_BACK_COLLECTx3);
}

void EventTrackController::TrapClickedEvent() {
    Debug::Log("TrapClickedEvent");
    TrackEvent(TRACK_TRAP);
}

void EventTrackController::TrackEvent(std::string_view eventId) {
    // Tested before the service lookup, so the line appears even when no analytics service is
    // installed.
    if (eventId.empty()) {
        Debug::Log("EventTrackController: attribution token not configured; event not sent");
        return;
    }
    if (AnalyticsService* s = GameServices::Current().analytics)
        s->Send(EventService::Attribution, eventId, {});
}

// Leaves out the empty check of TrackEvent and so relies on its caller; the one caller passes
// TRACK_APP_CLOSED, which the class initialises to a non-empty text.
void EventTrackController::TrackEventWithParameter(std::string_view eventId, std::string_view key,
                                                   int value) {
    if (AnalyticsService* s = GameServices::Current().analytics) {
        // The attribution service takes callback parameters as text.
        s->Send(EventService::Attribution, eventId,
                {EventParam{std::string(key), std::to_string(value)}});
    }
}

}  // namespace ac
