/*
 * Follows events from game actions to two recorded services: attribution, which gets a token or a
 * fixed key, and analytics, which gets a readable name. The recorded events are flattened to
 * "service:name" strings, so one vector comparison covers service, name, order and the absence of
 * extras. The tracker is called directly first, then through ad rewards, whose events depend on a
 * gate that opening a popup sets. Further tests cover the settings that supply the tokens and the
 * rotation of the event log on disk. The installed settings are shared by the process, so the test
 * that replaces them puts the shipped ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "boosts/BoostController.h"
#include "platform/Debug.h"
#include "platform/ManualClock.h"
#include "popups/AdController.h"
#include "popups/PopupController.h"
#include "services/AnalyticsLogController.h"
#include "services/EventTrackController.h"
#include "services/LocalAnalytics.h"
#include "services/ServiceSettings.h"
#include "support/GameHarness.h"
#include "support/JsonLines.h"
#include "support/TempDir.h"

namespace ac {
namespace {

using Events = std::vector<RecordingAnalytics::Event>;

std::vector<std::string> Names(const Events& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(std::string(ToString(e.service)) + ":" + e.name);
    return out;
}

// The prefixes in these two helpers must equal what ToString gives for the two services, because
// Names builds the actual strings from it.
std::string A(const std::string& name) {
    return "attribution:" + name;
}
std::string N(const std::string& name) {
    return "analytics:" + name;
}

TEST(EventTrack, LevelEventsSendTheLevelTokenThenTheNameOnlyForLevelsOneToFifty) {
    GameHarness h;
    EventTrackController& t = *EventTrackController::instance;
    // Levels count from one and this list from zero: level 1 uses tokens[0] and level 50 uses
    // tokens[49].
    const auto& tokens = ServiceSettings::Current().android.LevelEventId;
    // 0, 51 and -3 have no entry among the fifty tokens. They must send nothing at all, not even
    // the analytics name, which needs no token.
    const struct {
        int level;
        std::vector<std::string> sent;
    } rows[] = {
        {0, {}},
        {51, {}},
        {-3, {}},
        {1, {A(tokens[0]), N("VX_level_complete_1")}},
        {50, {A(tokens[49]), N("VX_level_complete_50")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        // The recorder accumulates, so without clearing, each row would also see the events of the
        // rows before it.
        h.analytics().Clear();
        t.TrackLevel(row.level);
        EXPECT_EQ(Names(h.analytics().events()), row.sent);
    }
    // These two check the data behind the rows: a malformed token would not be sent, and equal
    // tokens would hide a wrong index.
    EXPECT_TRUE(ServiceSettings::IsToken(tokens[49]));
    EXPECT_NE(tokens[0], tokens[49]);
}

TEST(EventTrack, EachMilestoneSendsItsTokenAndItsName) {
    GameHarness h;
    EventTrackController& t = *EventTrackController::instance;
    const AttributionTokens& a = ServiceSettings::Current().android;
    const struct {
        // A pointer to member lets one table hold the tracker's differently named methods; the
        // loop below calls each on the same instance.
        void (EventTrackController::*op)();
        // Where both services are told, the attribution token comes first. The tap mechanic goes
        // to analytics alone, and the clicked events send attribution a fixed key and nothing
        // else.
        std::vector<std::string> sent;
    } rows[] = {
        {&EventTrackController::TrackTapMechanicCompleted, {N("VX_Tap_Mechanic_Completed")}},
        {&EventTrackController::TrackWorldTransitionGuidenceCompleted,
         {A(a.Named("GuidenceWorldTransition")), N("VX_World_Transition_Completed")}},
        {&EventTrackController::TrackOpenWorldGuidenceCompleted,
         {A(a.Named("GuidenceOpenFirstWorld")), N("VX_Open_World_Completed")}},
        {&EventTrackController::TrackNotificationAfter3Hours,
         {A(a.Named("NotificationAfter3Hours")), N("VX_Reopen_After_3Hours")}},
        {&EventTrackController::TrackNotificationAfter1Day,
         {A(a.Named("NotificationAfter1Day")), N("VX_Reopen_After_1Day")}},
        {&EventTrackController::TrackLevelEndReward,
         {A(a.Named("RewLevelEnd")), N("VX_Rew_Level_End")}},
        {&EventTrackController::TrackAntForceReward,
         {A(a.Named("RewAntForce")), N("VX_Rew_AntForce")}},
        {&EventTrackController::Trackx2GoldReward, {A(a.Named("Rewx2Gold")), N("VX_Rew_X2Gold")}},
        {&EventTrackController::Trackx2SpeedReward,
         {A(a.Named("Rewx2Speed")), N("VX_Rew_X2Speed")}},
        {&EventTrackController::TrackTrapReward, {A(a.Named("RewTrap")), N("VX_Ant_In_Out")}},
        {&EventTrackController::TrackWelcomeGoldx3,
         {A(a.Named("WelcomeGoldx3")), N("VX_Welcome_Gold_x3")}},
        {&EventTrackController::TrackChestReward, {A(a.Named("RewChest")), N("VX_Rew_Chest")}},
        {&EventTrackController::Speedx2ClickedEvent, {A("TRACK_SPEEDx2")}},
        {&EventTrackController::Goldx2ClickedEvent, {A("TRACK_GOLDx2")}},
        {&EventTrackController::BoostedAntClickedEvent, {A("TRACK_BOOSTED_ANTS")}},
        {&EventTrackController::ChestClickedEvent, {A("TRACK_CHEST")}},
        {&EventTrackController::FoodCollectx3ClickedEvent, {A("TRACK_FOOD_END_COLLECTx3")}},
        {&EventTrackController::WelcomeBackx3ClickedEvent, {A("TRACK_WELCOME_BACK_COLLECTx3")}},
        {&EventTrackController::TrapClickedEvent, {A("TRACK_TRAP")}},
    };
    for (const auto& row : rows) {
        // No row has an empty list, so back() is valid. In rows with two events it is the
        // analytics name, which reads better in a failure message than a token.
        SCOPED_TRACE(row.sent.back());
        h.analytics().Clear();
        (t.*row.op)();
        EXPECT_EQ(Names(h.analytics().events()), row.sent);
        for (const auto& e : h.analytics().events()) {
            // rfind with position 0 can match only at the start, so this is a prefix test. Fixed
            // TRACK_ keys are exempt from the token form, and any other attribution event must
            // have it.
            if (e.service == EventService::Attribution && e.name.rfind("TRACK_", 0) != 0) {
                EXPECT_TRUE(ServiceSettings::IsToken(e.name)) << e.name;
            }
        }
    }
}

TEST(EventTrack, AMapCompletionSendsTheMapTokenWithTheWorldNumberFromOne) {
    GameHarness h;
    // The argument is a world index from zero while the key counts from one, so 0 gives _1 and 4
    // gives _5.
    EventTrackController::instance->MapComplateEvent(0);
    EventTrackController::instance->MapComplateEvent(4);
    EXPECT_EQ(Names(h.analytics().events()),
              (std::vector<std::string>{A("TRACK_MAP_COMPLETED_1"), A("TRACK_MAP_COMPLETED_5")}));
}

// Sets the gate that reward events depend on and clears whatever that sent, so a test sees only
// the events of its own rewards.
class RewardEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<GameHarness>();
        // Any popup but an early level-end sets the gate.
        PopupController::instance->OpenPopup(PopupType::WELCOME);
        // The gate outlasts the popup: the tests run with it closed and rewards still send events.
        PopupController::instance->ClosePopup(PopupType::WELCOME);
        harness->analytics().Clear();
    }
    std::unique_ptr<GameHarness> harness;
};

TEST_F(RewardEventTest, ARewardGrantedWithEventsSendsItsKindsEvent) {
    AdController& ad = *AdController::instance;
    const AttributionTokens& a = ServiceSettings::Current().android;
    const struct {
        PopupType kind;
        std::string token;
        std::string name;
    } rows[] = {
        {PopupType::CONGRATS, a.Named("RewLevelEnd"), "VX_Rew_Level_End"},
        {PopupType::ANT_FORCE, a.Named("RewAntForce"), "VX_Rew_AntForce"},
        {PopupType::GOLD2X, a.Named("Rewx2Gold"), "VX_Rew_X2Gold"},
        {PopupType::SPEED2X, a.Named("Rewx2Speed"), "VX_Rew_X2Speed"},
        {PopupType::TRAP, a.Named("RewTrap"), "VX_Ant_In_Out"},
        {PopupType::WELCOME, a.Named("WelcomeGoldx3"), "VX_Welcome_Gold_x3"},
        {PopupType::VIP, a.Named("RewChest"), "VX_Rew_Chest"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        harness->analytics().Clear();
        // The kind is set directly instead of opening the popup. OnVideoComplete chooses the event
        // from it, so it has to be in place before the call.
        ad.currentPopUpType = row.kind;
        ad.coinValue = 10.0;
        ad.OnVideoComplete();
        EXPECT_EQ(Names(harness->analytics().events()),
                  (std::vector<std::string>{A(row.token), N(row.name)}));
    }
}

TEST_F(RewardEventTest, ARewardGrantedWithoutEventsSendsNothing) {
    AdController& ad = *AdController::instance;
    for (PopupType kind : {PopupType::TRAP, PopupType::GOLD2X, PopupType::VIP}) {
        // The fixture has set the gate here too, so the silence comes from granting the reward
        // through this path and not from a closed gate.
        ad.currentPopUpType = kind;
        ad.ShowRewardedVideo();
    }
    // Granted all the same: the gold boost runs.
    EXPECT_TRUE(BoostController::instance->goldBoostIsActive);
    EXPECT_EQ(harness->analytics().Count("VX_Ant_In_Out"), 0);
    EXPECT_TRUE(harness->analytics().events().empty())
        << ::testing::PrintToString(harness->analytics().Names());
}

TEST(AnalyticsLog, OneLoggerLivesAcrossSceneLoads) {
    GameHarness h;
    AnalyticsLogController* first = AnalyticsLogController::instance;
    ASSERT_NE(first, nullptr);
    // The token is held apart from the controller, so it can still be asked after the scene load
    // whether the controller survived; asking through the old pointer would not be valid if it had
    // not.
    const LifeToken life = first->life();
    h.LoadGameScene();
    EXPECT_TRUE(life->alive);
    EXPECT_EQ(AnalyticsLogController::instance, first);
    // The loaded scene must not leave a second logger beside the surviving one, or a count of two
    // would show here.
    EXPECT_EQ(h.CountLive<AnalyticsLogController>(), 1);
    AnalyticsLogController::TrackAnalyticsEvent("VX_Test", "key", 3);
    AnalyticsLogController::TrackAnalyticsEvent("VX_Test", "key", "three");
    ASSERT_EQ(h.analytics().Count("VX_Test"), 2);
    // The number 3 is read back as text. Finding it at index 0 also shows that neither start-up
    // nor the scene load sent an event before it.
    EXPECT_EQ(h.analytics().events()[0].Param("key"), "3");
    EXPECT_EQ(h.analytics().events()[1].Param("key"), "three");
}

// --- the settings file ---

nlohmann::json ShippedSettings() {
    std::ifstream in(ServiceSettings::DefaultPath());
    // Nothing here catches the exception that parse throws on unreadable text, so a missing or
    // broken file fails the calling test at once.
    return nlohmann::json::parse(in);
}

TEST(ServiceSettingsFile, TheShippedFileIsWholeAndPointsNowhereButLoopback) {
    const ServiceSettings s = ServiceSettings::Load(ServiceSettings::DefaultPath());
    EXPECT_TRUE(s.problems.empty()) << ::testing::PrintToString(s.problems);
    EXPECT_EQ(s.remoteSettingsUrl, "");
    EXPECT_EQ(s.probeUrl, "");
    for (const std::string& address : s.pingAddresses)
        EXPECT_EQ(address.rfind("127.0.0.1", 0), 0u) << address;
    // Both platforms' tables are checked in full, whichever of them the running build would use.
    for (const AttributionTokens* t : {&s.android, &s.ios}) {
        for (const std::string& token : t->LevelEventId)
            EXPECT_TRUE(ServiceSettings::IsToken(token)) << token;
        for (const std::string& name : AttributionTokens::Names())
            EXPECT_TRUE(ServiceSettings::IsToken(t->Named(name))) << name;
    }
    EXPECT_FALSE(s.pushAppId.empty());
}

TEST(ServiceSettingsFile, AMalformedTokenIsReportedAndItsEventIsNotSent) {
    nlohmann::json doc = ShippedSettings();
    // Three separate faults are planted: a malformed named token, a malformed level token, and a
    // level list with one entry removed, which leaves 49.
    doc["attribution"]["android"]["RewTrap"] = "NOT-OK";
    doc["attribution"]["android"]["LevelEventId"][49] = "abc";
    doc["attribution"]["ios"]["LevelEventId"].erase(0);
    const ServiceSettings s = ServiceSettings::Parse(doc.dump(), "test.json");
    // The reports come in reading order: a platform's level list before its named tokens, and
    // android before ios. The index in the text counts from zero, so [49] is the token of level
    // 50.
    ASSERT_EQ(s.problems.size(), 3u) << ::testing::PrintToString(s.problems);
    EXPECT_NE(s.problems[0].find("attribution.android.LevelEventId[49]"), std::string::npos);
    EXPECT_NE(s.problems[1].find("attribution.android.RewTrap"), std::string::npos);
    EXPECT_NE(s.problems[2].find("attribution.ios.LevelEventId must hold 50"), std::string::npos);

    // Installed before the harness is made, so the game runs on the altered settings from the
    // start. The inner block ends that game before the shipped settings return.
    ServiceSettings::Install(s);
    {
        GameHarness h;
        EventTrackController::instance->TrackTrapReward();
        EventTrackController::instance->TrackLevel(50);
        EventTrackController::instance->TrackLevel(49);
        // The trap reward and level 50 lose only their attribution half and still reach analytics.
        // Level 49 uses the intact token at index 48 and sends both, so one bad entry does not
        // silence its neighbours.
        EXPECT_EQ(
            Names(h.analytics().events()),
            (std::vector<std::string>{N("VX_Ant_In_Out"), N("VX_level_complete_50"),
                                      A(s.android.LevelEventId[48]), N("VX_level_complete_49")}));
    }
    // Without this, later tests in the same process would find the altered tokens.
    ServiceSettings::Install(ServiceSettings::Load(ServiceSettings::DefaultPath()));
}

TEST(ServiceSettingsFile, AMissingOrBrokenFileGivesTheDefaultsWithAReport) {
    const ServiceSettings missing = ServiceSettings::Load("/nonexistent/services.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_EQ(missing.remoteSettingsUrl, "");
    // The array is cut off, so the document fails as a whole and gives one report, not one for
    // each setting left at its default.
    const ServiceSettings broken = ServiceSettings::Parse("[1, 2", "x.json");
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_EQ(broken.pingAddresses, ServiceSettings{}.pingAddresses);
    // This text parses, so here it is single values that are turned down. A limit of 10 bytes is
    // not accepted and the default limit stays.
    const ServiceSettings wrong = ServiceSettings::Parse(
        R"({"event_log": {"max_bytes": 10}, "push": {"app_id": "x"}})", "y.json");
    EXPECT_EQ(wrong.eventLogMaxBytes, ServiceSettings{}.eventLogMaxBytes);
    EXPECT_EQ(wrong.pushAppId, "");
}

// --- the event log ---

TEST(EventLog, ALineThatWouldPassTheLimitRotatesTheLogKeepingTheNewestOldOnes) {
    test::TempDir dir;
    ManualClock clock;
    const auto file = LocalAnalytics::FileIn(dir.path());
    // The live file and two old ones hold at most 3 * 1024 bytes, roughly 30 lines, so some of the
    // 40 sent below have to be dropped.
    LocalAnalytics log(file, &clock, /*maxBytes=*/1024, /*keepFiles=*/2);
    // Each line is about 100 bytes: 40 of them fill the log about four times.
    for (int i = 0; i < 40; ++i)
        log.Send(EventService::Analytics, "VX_event_" + std::to_string(i), {{"n", i}});
    EXPECT_EQ(log.failedWrites(), 0);
    ASSERT_TRUE(std::filesystem::exists(log.RotatedFile(1)));
    ASSERT_TRUE(std::filesystem::exists(log.RotatedFile(2)));
    EXPECT_FALSE(std::filesystem::exists(log.RotatedFile(3)));
    EXPECT_EQ(log.RotatedFile(1).filename(), "events.1.jsonl");
    // Staying within 1024 bytes shows that the size is checked before a line is written: a line
    // that would not fit goes into a fresh file.
    for (const auto& f : {file, log.RotatedFile(1), log.RotatedFile(2)})
        EXPECT_LE(std::filesystem::file_size(f), 1024u) << f;

    // The newest lines are in order across the files, the last in the live log.
    std::vector<int> order;
    // A higher number means an older file, so reading 2, then 1, then the live log gives the lines
    // in the order they were sent.
    for (const auto& f : {log.RotatedFile(2), log.RotatedFile(1), file}) {
        for (const auto& line : test::ReadJsonLines(f))
            order.push_back(line["params"]["n"].get<int>());
    }
    // back() and front() on an empty vector are undefined, so the test must stop here if no line
    // was read.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), 39);
    // Steps of exactly one show that no line was lost, repeated or moved where one file ends and
    // the next begins.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_EQ(order[i], order[i - 1] + 1);
    EXPECT_GT(order.front(), 0);  // the oldest lines went with the oldest file
}

}  // namespace
}  // namespace ac
