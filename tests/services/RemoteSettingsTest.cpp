#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colony/TargetController.h"
#include "hazards/AntEater.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "platform/ManualClock.h"
#include "platform/MemoryPrefStore.h"
#include "services/HttpRemoteConfig.h"
#include "services/RemoteSettingsController.h"
#include "state/GameData.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "support/LoopbackServer.h"

namespace ac {
namespace {

constexpr const char* kAllKeys = R"({
    "Rewarded_Ads_Enabled": false,
    "Interstitial_Ads_Enabled": true,
    "Banner_Ads_Enabled": true,
    "Anteater_Spawn_Duration": 45,
    "Anteater_Spawn_Level": 7,
    "Animals_Enabled": true,
    "Show_Interstitial_Level": 9
})";

class RemoteSettingsTest : public ::testing::Test {
protected:
    // Boots the game scene with the remote configuration service at `url` (empty: none).
    void Boot(const std::string& url) {
        service = std::make_unique<HttpRemoteConfig>(url, 5.0, clock);
        GameHarnessOptions o;
        o.prefs = &prefs;
        o.services.remoteConfig = service.get();
        harness = std::make_unique<GameHarness>(o);
    }
    const GameSettings& record() const { return *GameData::instance->GameSettings(); }
    // Until the fetch's answer has been handled.
    bool AwaitFetchOutcome() {
        return harness->StepUntilAnswered([] {
            return Debug::Contains("Remote data loaded and ready") ||
                   Debug::Contains("Fetch failed for unknown reason") ||
                   Debug::Contains("Fetch throttled until") ||
                   Debug::Contains("Could not resolve all");
        });
    }

    void TearDown() override {
        harness.reset();
        service.reset();
    }

    ManualClock clock;
    MemoryPrefStore prefs;
    std::unique_ptr<HttpRemoteConfig> service;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(RemoteSettingsTest, WithoutAnAddressTheServiceIsUnavailableAndTheDefaultsStayAllRunLong) {
    Boot("");
    ASSERT_TRUE(AwaitFetchOutcome());
    EXPECT_TRUE(Debug::Contains("Could not resolve all remote configuration dependencies"));
    EXPECT_FALSE(Debug::Contains("Fetching data..."));
    EXPECT_FALSE(service->analyticsCollectionEnabled());
    harness->StepSeconds(600);
    EXPECT_EQ(record(), GameSettings{});
}

TEST_F(RemoteSettingsTest, NoServerOnTheLoopbackPortKeepsTheDefaults) {
    int port = 0;
    {
        LoopbackServer gone;  // a port that was just free, and now has no listener
        port = gone.port();
    }
    Boot("http://127.0.0.1:" + std::to_string(port) + "/settings.json");
    ASSERT_TRUE(AwaitFetchOutcome());
    EXPECT_TRUE(Debug::Contains("RemoteConfig configured and ready!"));
    EXPECT_TRUE(Debug::Contains("Fetch encountered an error."));
    EXPECT_TRUE(Debug::Contains("Fetch failed for unknown reason"));
    harness->StepSeconds(600);
    EXPECT_EQ(record(), GameSettings{});
    EXPECT_TRUE(service->analyticsCollectionEnabled());
}

TEST_F(RemoteSettingsTest, ASuccessfulFetchWritesEverySevenKeysIntoTheRecord) {
    LoopbackServer server;
    server.body = kAllKeys;
    Boot(server.url());
    ASSERT_TRUE(AwaitFetchOutcome());
    EXPECT_TRUE(Debug::Contains("Fetch completed successfully!"));
    EXPECT_TRUE(Debug::Contains("Current Data:"));
    const GameSettings& s = record();
    EXPECT_FALSE(s.isShowRewardedAds);
    EXPECT_TRUE(s.isShowInterstitialAds);
    EXPECT_TRUE(s.isShowBannerAds);
    EXPECT_EQ(s.anteater_Spawn_Duration, 45);
    EXPECT_EQ(s.anteater_Spawn_Level, 7);
    EXPECT_TRUE(s.animals_Enabled);
    EXPECT_EQ(s.show_Interstitial_Level, 9);
    EXPECT_EQ(server.requests.load(), 1);
    // The in-app test defaults are registered with the service.
    EXPECT_EQ(service->GetLong("config_test_int"), 1);
    EXPECT_EQ(service->GetBool("config_test_bool"), false);
}

TEST_F(RemoteSettingsTest, OneBadValueLeavesOnlyItsFieldAndHugeIntegersKeepTheirLowBits) {
    const struct {
        const char* body;
        int level;
        int duration;
        int interstitialLevel;
    } rows[] = {
        // A text that is not a number: only the level keeps its default.
        {R"({"Anteater_Spawn_Level": "soon", "Anteater_Spawn_Duration": 33,
             "Show_Interstitial_Level": 4})",
         GameSettings{}.anteater_Spawn_Level, 33, 4},
        // 4294967301 = 2^32 + 5; -1 in 64 bits is all ones; a missing key keeps its field.
        {R"({"Anteater_Spawn_Level": 4294967301, "Show_Interstitial_Level": -1})", 5,
         GameSettings{}.anteater_Spawn_Duration, -1},
        // A number in a text is a number; a fraction is not a whole number.
        {R"({"Anteater_Spawn_Level": "12", "Show_Interstitial_Level": 2.5,
             "Anteater_Spawn_Duration": 6442450944})",
         12, GameSettings{}.anteater_Spawn_Duration, GameSettings{}.show_Interstitial_Level},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        LoopbackServer server;
        server.body = row.body;
        Boot(server.url());
        ASSERT_TRUE(AwaitFetchOutcome());
        ASSERT_TRUE(Debug::Contains("Remote data loaded and ready"));
        EXPECT_EQ(record().anteater_Spawn_Level, row.level);
        EXPECT_EQ(record().anteater_Spawn_Duration, row.duration);
        EXPECT_EQ(record().show_Interstitial_Level, row.interstitialLevel);
        TearDown();
    }
}

TEST_F(RemoteSettingsTest, APeriodOfZeroOrLessKeepsThePeriodInForceAndSaysSo) {
    for (const char* value : {"0", "-30", "4294967296"}) {  // the last is 0 in its low bits
        SCOPED_TRACE(value);
        LoopbackServer server;
        server.body = std::string(R"({"Anteater_Spawn_Duration": )") + value +
                      R"(, "Anteater_Spawn_Level": 3})";
        Boot(server.url());
        ASSERT_TRUE(AwaitFetchOutcome());
        EXPECT_EQ(record().anteater_Spawn_Duration, GameSettings{}.anteater_Spawn_Duration);
        EXPECT_EQ(record().anteater_Spawn_Level, 3);
        EXPECT_TRUE(Debug::Contains("is not a usable period; kept"));
        TearDown();
    }
}

TEST_F(RemoteSettingsTest, AThrottlingServerIsReportedWithItsEndTime) {
    LoopbackServer server;
    server.status = 429;
    server.retryAfter = "120";
    clock.SetUtcNow(*DateTime::FromParts(2026, 1, 2, 10, 0, 0, DateTimeKind::Utc));
    Boot(server.url());
    ASSERT_TRUE(AwaitFetchOutcome());
    EXPECT_TRUE(Debug::Contains("Fetch throttled until 2026-01-02 10:02:00"));
    EXPECT_EQ(record(), GameSettings{});
    // While throttled, another fetch does not reach the server.
    Debug::ClearCaptured();
    GameObject* holder = harness->Find("RemoteSettingsController");
    ASSERT_NE(holder, nullptr);
    holder->GetComponent<RemoteSettingsController>()->FetchRemote();
    ASSERT_TRUE(AwaitFetchOutcome());
    EXPECT_EQ(server.requests.load(), 1);
}

TEST_F(RemoteSettingsTest, AHangingServerStallsNoFrameAndASecondFetchMeanwhileIsPending) {
    LoopbackServer server;
    server.hang = true;
    server.body = kAllKeys;
    Boot(server.url());
    // The game keeps stepping while the server holds the request: were a frame waiting for the
    // fetch, these frames could never finish, as the server answers only after them.
    harness->StepUntilAnswered([] { return Debug::Contains("Fetching data..."); });
    ASSERT_TRUE(server.WaitUntilHeld());
    const int64_t before = harness->engine().clock().frameCount;
    harness->StepSeconds(10);
    EXPECT_EQ(harness->engine().clock().frameCount - before, 600);
    EXPECT_EQ(record(), GameSettings{});

    harness->Find("RemoteSettingsController")
        ->GetComponent<RemoteSettingsController>()
        ->FetchRemote();
    ASSERT_TRUE(harness->StepUntilAnswered(
        [] { return Debug::Contains("Latest Fetch call still pending."); }));

    server.Release();
    ASSERT_TRUE(
        harness->StepUntilAnswered([] { return Debug::Contains("Remote data loaded and ready"); }));
    EXPECT_EQ(record().anteater_Spawn_Duration, 45);
}

TEST_F(RemoteSettingsTest, AFetchedPeriodTakesEffectOnlyFromTheNextRescheduling) {
    // Level and colony such that the ant eater comes whenever its call fires.
    prefs.SetInt(SaveKeys::GameLevel, 5);
    // Four ants on the big third food, so that no level-end popup holds the ant eater back.
    prefs.SetInt("AntCount_World_0", 4);
    prefs.SetInt("ate_food_w0", 2);
    LoopbackServer server;
    server.body = R"({"Anteater_Spawn_Duration": 20, "Anteater_Spawn_Level": 1})";
    Boot(server.url());
    ASSERT_TRUE(AwaitFetchOutcome());
    ASSERT_EQ(record().anteater_Spawn_Duration, 20);
    TargetController* tc = TargetController::instance;
    ASSERT_NE(tc, nullptr);
    ASSERT_NE(tc->AntEater, nullptr);

    // Scheduled at start with the default period, which still holds.
    const int defaultPeriod = GameSettings{}.anteater_Spawn_Duration;
    harness->StepSeconds(defaultPeriod - 5);
    EXPECT_FALSE(tc->AntEater->activeSelf());
    ASSERT_TRUE(harness->StepUntil([&] { return tc->AntEater->activeSelf(); }, 10 * 60));

    // Its leave reschedules with the value read then: the fetched one.
    tc->GetAnteater()->TriggerEndAnimation(false);
    ASSERT_TRUE(harness->StepUntil([&] { return !tc->AntEater->activeSelf(); }, 30 * 60));
    int frames = 0;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            ++frames;
            return tc->AntEater->activeSelf();
        },
        40 * 60));
    EXPECT_LE(frames, 21 * 60);
}

TEST_F(RemoteSettingsTest, TheBackKeyQuitsTheApp) {
    Boot("");
    harness->Step();
    EXPECT_FALSE(harness->engine().quitRequested());
    Input::PressBackKey();
    harness->Step();
    EXPECT_TRUE(harness->engine().quitRequested());
}

}  // namespace
}  // namespace ac
