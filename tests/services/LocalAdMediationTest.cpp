/*
 * Exercises the local ad service on a headless engine stepped frame by frame. Its three callbacks
 * each append a line to one shared list, so a test can compare what was reported and in which
 * order. The usual path is Start, a few frames until the consent verdict, then a load request, and
 * after a delay in game time reachability decides between "ready" and "fail". The other tests
 * interrupt that path by stopping time, loading a scene, or destroying or deleting the service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/MemoryPrefStore.h"
#include "platform/headless/HeadlessBackend.h"
#include "services/LocalAdMediation.h"

namespace ac {
namespace {

constexpr double kDelay = 2.0;
constexpr int kFramesPerSecond = 60;

class LocalAdMediationTest : public ::testing::Test {
protected:
    LocalAdMediationTest() {
        // The constructor body runs after the members are initialised, so the engine already
        // exists when the service is made. Callbacks are set before a test calls Start, in time
        // for the first report.
        ads = std::make_unique<LocalAdMediation>(LocalAdMediation::Options{"Required", kDelay});
        ads->SetCallbacks(AdMediationCallbacks{
            [this](const std::string& network, double) { reports.push_back("ready " + network); },
            [this](const std::string& error) { reports.push_back("fail " + error); },
            [this](const std::string& status) { reports.push_back("consent " + status); },
        });
    }

    // Adding 0.5 rounds to the nearest frame. 1.9 seconds gives 114 frames even if the product
    // comes out slightly below 114, which a plain cast would cut to 113.
    void StepSeconds(double s) { engine.StepFrames(static_cast<int>(s * kFramesPerSecond + 0.5)); }

    MemoryPrefStore prefs;
    HeadlessBackend backend;
    // Placed after the store and backend whose addresses it takes, and before ads, so the engine
    // outlives the service whose timer objects live in it.
    Engine engine{EngineServices{&prefs, &backend, nullptr, 3}};
    std::unique_ptr<LocalAdMediation> ads;
    std::vector<std::string> reports;
};

TEST_F(LocalAdMediationTest, GivesItsConsentVerdictAfterStartNotDuringIt) {
    ads->Start(AdStartConfig{"a", "b", "c", "d", "1"});
    EXPECT_TRUE(ads->IsInitialized());
    EXPECT_EQ(ads->config().userConsent, "1");
    // The verdict comes from a later frame, so a caller can finish its own start-up before the
    // callback runs.
    EXPECT_TRUE(reports.empty());
    engine.StepFrames(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"consent Required"}));
}

TEST_F(LocalAdMediationTest, LoadsAfterTheDelayWhileTheNetworkIsReachable) {
    ads->Start({});
    engine.StepFrames(2);
    ASSERT_EQ(reports, (std::vector<std::string>{"consent Required"}));
    reports.clear();
    ads->LoadRewardedVideo();
    ads->LoadRewardedVideo();  // a second request while loading changes nothing
    // 114 frames fall short of the 120 in the two-second delay; the 12 frames of the next step
    // carry the total past it.
    StepSeconds(kDelay - 0.1);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    EXPECT_TRUE(reports.empty());
    StepSeconds(0.2);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
    EXPECT_EQ(reports,
              (std::vector<std::string>{std::string("ready ") + LocalAdMediation::kNetworkName}));
    // Once loaded it stays loaded; asking again reports nothing new.
    ads->LoadRewardedVideo();
    StepSeconds(kDelay + 1);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LocalAdMediationTest, FailsWhileUnreachableAndLoadsOnceTheNetworkReturns) {
    ads->Start({});
    engine.StepFrames(2);
    ASSERT_EQ(reports, (std::vector<std::string>{"consent Required"}));
    reports.clear();
    backend.SetReachability(NetworkReachability::NotReachable);
    ads->LoadRewardedVideo();
    StepSeconds(kDelay + 0.1);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    EXPECT_EQ(reports,
              (std::vector<std::string>{std::string("fail ") + LocalAdMediation::kNoNetworkError}));

    backend.SetReachability(NetworkReachability::ReachableViaCarrier);
    // The failure has ended the first load, so this request starts a new one. The final count of
    // two is one "fail" and one "ready".
    ads->LoadRewardedVideo();
    StepSeconds(kDelay + 0.1);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(LocalAdMediationTest, ANetworkLostDuringTheLoadFailsIt) {
    ads->Start({});
    ads->LoadRewardedVideo();
    StepSeconds(kDelay / 2);
    // The load was requested while the network was up and is half done, so its outcome depends on
    // reachability at the end, not just at the request.
    backend.SetReachability(NetworkReachability::NotReachable);
    StepSeconds(kDelay);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    ASSERT_FALSE(reports.empty());
    // The consent line comes earlier in the list, so only the last report is examined; rfind at
    // position 0 tests for the prefix.
    EXPECT_EQ(reports.back().rfind("fail", 0), 0u);
}

TEST_F(LocalAdMediationTest, LoadsOnlyOnGameTime) {
    ads->Start({});
    ads->LoadRewardedVideo();
    engine.SetTimeScale(0.f);
    // Six seconds' worth of frames run while game time stands still, so none of them count towards
    // the delay.
    StepSeconds(kDelay * 3);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    engine.SetTimeScale(1.f);
    StepSeconds(kDelay + 0.1);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());
}

TEST_F(LocalAdMediationTest, NothingLoadsBeforeStartOrAfterDestroy) {
    ads->LoadRewardedVideo();
    StepSeconds(kDelay + 0.1);
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());

    ads->Start({});
    ads->LoadRewardedVideo();
    ads->OnDestroy();
    StepSeconds(kDelay + 0.1);
    EXPECT_FALSE(ads->IsInitialized());
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    // Even the consent verdict of this Start is absent, because OnDestroy came before a frame had
    // run to deliver it.
    EXPECT_TRUE(reports.empty());
}

TEST_F(LocalAdMediationTest, ItsTimersSurviveASceneLoadAndDieWithTheService) {
    // The scene builds nothing, so loading it only clears away the old scene's objects. The
    // pending load must come through that.
    engine.scenes().Register(0, "Empty", [](Engine&) {});
    ads->Start({});
    ads->LoadRewardedVideo();
    engine.scenes().LoadScene(0);
    StepSeconds(kDelay + 0.1);
    EXPECT_TRUE(ads->IsRewardedVideoLoaded());

    // A service that goes while its load is pending is not called back.
    auto second = std::make_unique<LocalAdMediation>(LocalAdMediation::Options{});
    second->Start({});
    second->LoadRewardedVideo();
    // Deleted before a single frame has run, so both its verdict and its load are still pending
    // when the engine steps on.
    second.reset();
    StepSeconds(kDelay + 0.1);
    int timerObjects = 0;
    for (GameObject* g : engine.objects()) {
        // The engine's list can hold null entries and objects that are dead or about to go, so
        // these are skipped. The one left belongs to the first service; a second would mean the
        // deleted service left its timer behind.
        if (g && g->life()->alive && !g->destroyPending() && g->name() == "LocalAdMediation") {
            ++timerObjects;
        }
    }
    EXPECT_EQ(timerObjects, 1);
}

}  // namespace
}  // namespace ac
