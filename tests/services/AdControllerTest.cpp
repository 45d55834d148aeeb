/*
 * Boots the whole game on in-memory preferences with an ad service passed in through the harness
 * options, then checks what the ad controller asks of that service and how the service's reports
 * come back as saved consent, enabled collect buttons and a hidden wait overlay. Most tests use a
 * recording service, which logs calls by name and lets the test send reports by hand; the last one
 * runs the local service on game time. The controller is reached through its static instance, so
 * Boot must run before a test touches it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "economy/UIController.h"
#include "platform/Debug.h"
#include "platform/MemoryPrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/PopupController.h"
#include "services/AdSettings.h"
#include "services/LocalAdMediation.h"
#include "state/SaveKeys.h"
#include "support/GameHarness.h"
#include "support/RecordingAdMediation.h"

namespace ac {
namespace {

class AdControllerTest : public ::testing::Test {
protected:
    // With framesAfterLoad at 0 the controller exists but has not started the service yet, which
    // leaves room to change its fields before the first Step. The assertion ends only Boot on
    // failure, not the calling test.
    void Boot(AdMediationService* service, int framesAfterLoad = 1) {
        GameHarnessOptions options;
        options.prefs = &prefs;
        options.services.ads = service;
        options.framesAfterLoad = framesAfterLoad;
        harness = std::make_unique<GameHarness>(options);
        ASSERT_NE(AdController::instance, nullptr);
    }
    AdController& ad() { return *AdController::instance; }
    GameHarness& h() { return *harness; }

    // The harness is given pointers to the preferences and the recording service, so it is
    // declared after them: members are destroyed in reverse order, and it goes first.
    MemoryPrefStore prefs;
    RecordingAdMediation recording;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(AdControllerTest, StartsTheServiceWithTheProductionSetAndTheSavedConsent) {
    struct Case {
        std::optional<int> policyAgree;
        const char* consent;
    };
    // An absent key and a stored 0 both mean no consent; 7 shows that a nonzero value other than 1
    // still counts as agreement.
    const Case cases[] = {{std::nullopt, "0"}, {0, "0"}, {1, "1"}, {7, "1"}};
    // The expected identifiers are read from the settings file itself, so editing that file does
    // not break the test.
    const AdSettings shipped = AdSettings::Load(AdSettings::DefaultPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policyAgree ? std::to_string(*c.policyAgree) : "absent");
        // The old game goes before the preferences and the recording it points to are replaced.
        harness.reset();
        prefs = MemoryPrefStore{};
        recording = RecordingAdMediation{};
        if (c.policyAgree)
            prefs.SetInt(SaveKeys::PolicyAgree, *c.policyAgree);
        Boot(&recording);
        ASSERT_EQ(recording.starts.size(), 1u);
        const AdStartConfig& config = recording.starts.front();
        EXPECT_EQ(config.userConsent, c.consent);
        EXPECT_EQ(config.androidAppId, shipped.production.androidAppId);
        EXPECT_EQ(config.iosAppId, shipped.production.iosAppId);
        EXPECT_EQ(config.androidRewardedZoneId, shipped.production.androidRewardedZoneId);
        EXPECT_EQ(config.iosRewardedZoneId, shipped.production.iosRewardedZoneId);
        EXPECT_EQ(ad().config, config);
        // Started, told where to report, then asked for a video.
        EXPECT_EQ(recording.calls(),
                  (std::vector<std::string>{"Start", "SetCallbacks", "LoadRewardedVideo"}));
    }
}

TEST_F(AdControllerTest, TheTestFlagPicksTheTestSet) {
    // No frame may run before the flag is set, because the service starts in the first Step and
    // picks its identifiers then.
    Boot(&recording, /*framesAfterLoad=*/0);
    ad().isTest = true;
    h().Step();
    ASSERT_EQ(recording.starts.size(), 1u);
    EXPECT_EQ(recording.starts.front().androidAppId,
              AdSettings::Load(AdSettings::DefaultPath()).test.androidAppId);
}

TEST_F(AdControllerTest, AMissingSettingsFileStartsWithoutIdentifiersAndTheGameGoesOn) {
    Boot(&recording, /*framesAfterLoad=*/0);
    ad().settingsPath = "/nonexistent/antcolony/ads.json";
    h().Step(3);
    ASSERT_EQ(recording.starts.size(), 1u);
    EXPECT_EQ(recording.starts.front().androidAppId, "");
    EXPECT_TRUE(Debug::Contains("not found"));
    ASSERT_NE(PopupController::instance, nullptr);
    // Opening a popup after the failed load shows that the rest of the game still works.
    PopupController::instance->OpenPopup(PopupType::CONGRATS);
    EXPECT_EQ(PopupController::instance->lastPopup, static_cast<int>(PopupType::CONGRATS));
}

TEST_F(AdControllerTest, AConsentVerdictOfNoneSavesAgreement) {
    // Starting from a stored 0 proves that the verdict overwrites an earlier refusal rather than
    // just filling in an absent key.
    prefs.SetInt(SaveKeys::PolicyAgree, 0);
    Boot(&recording);
    recording.ReportConsent("None");
    EXPECT_EQ(prefs.GetInt(SaveKeys::PolicyAgree, -1), 1);
}

TEST_F(AdControllerTest, AnyOtherVerdictLeavesTheQuestionOpen) {
    Boot(&recording);
    recording.ReportConsent("Required");
    // Checks for the key itself, since reading with a default could not tell an unanswered
    // question from a stored 0.
    EXPECT_FALSE(prefs.HasKey(SaveKeys::PolicyAgree));
}

TEST_F(AdControllerTest, OneControllerLivesAcrossSceneLoadsAndKeepsTheOfferUnderWay) {
    Boot(&recording);
    AdController* first = AdController::instance;
    // Values set by hand as markers: a controller created anew by the scene load would not carry
    // them.
    first->currentPopUpType = PopupType::VIP;
    first->coinValue = 42.0;
    h().LoadGameScene();
    h().Step();
    EXPECT_EQ(AdController::instance, first);
    EXPECT_EQ(h().CountLive<AdController>(), 1);
    EXPECT_EQ(first->currentPopUpType, PopupType::VIP);
    EXPECT_DOUBLE_EQ(first->coinValue, 42.0);
    EXPECT_EQ(recording.Count("Start"), 1);
}

TEST_F(AdControllerTest, ForwardsPauseResumeAndQuitOnceTheServiceIsUp) {
    Boot(&recording);
    // Drops the calls made while booting, so that the list below holds only the lifecycle events,
    // in order.
    recording.ClearCalls();
    h().Pause();
    h().Resume();
    h().Quit();
    EXPECT_EQ(recording.calls(),
              (std::vector<std::string>{"OnPause", "OnStop", "OnStart", "OnResume", "OnDestroy"}));

    harness.reset();
    RecordingAdMediation down;
    Boot(&down);
    // Turned off only after a normal boot, so the controller has to ask the service's state when
    // the event arrives, not rely on having started it.
    down.initialized = false;
    down.ClearCalls();
    h().Pause();
    h().Resume();
    EXPECT_TRUE(down.calls().empty());
}

TEST_F(AdControllerTest, AsksForAVideoOnEveryPopupUnlessOneIsLoaded) {
    Boot(&recording);
    recording.ClearCalls();
    PopupController::instance->OpenPopup(PopupType::TRAP);
    PopupController::instance->OpenPopup(PopupType::CONGRATS);
    EXPECT_EQ(recording.Count("LoadRewardedVideo"), 2);
    // From here a video counts as loaded, so the third popup must leave the count at 2.
    recording.loaded = true;
    PopupController::instance->OpenPopup(PopupType::TRAP);
    EXPECT_EQ(recording.Count("LoadRewardedVideo"), 2);
}

TEST_F(AdControllerTest, ALoadedVideoEnablesTheCollectButtonOfTheOfferUnderWay) {
    Boot(&recording);
    GameObject& wait = h().engine().CreateObject("TestWaitCanvas");
    // The test puts its own object in as the wait overlay, so that it can watch it being hidden.
    UIController::instance->WaitCanvas = &wait;
    PopupController::instance->OpenPopup(PopupType::TRAP);
    ASSERT_EQ(h().QueryButton("TrapCollectButton"), GameHarness::ButtonState::NotInteractable);

    // A report of a video that is gone again only hides the wait overlay.
    recording.ReportReady(/*nowLoaded=*/false);
    EXPECT_EQ(h().QueryButton("TrapCollectButton"), GameHarness::ButtonState::NotInteractable);
    EXPECT_FALSE(wait.activeSelf());

    recording.ReportReady();
    EXPECT_EQ(h().QueryButton("TrapCollectButton"), GameHarness::ButtonState::Ready);

    // The reports above have already hidden the overlay; it is shown again so that the failure
    // report has something to hide.
    wait.SetActive(true);
    recording.ReportFail();
    EXPECT_FALSE(wait.activeSelf());
}

TEST_F(AdControllerTest, WithTheLocalServiceOffersBecomeAvailableAfterTheLoad) {
    struct Case {
        NetworkReachability network;
        GameHarness::ButtonState collect;
    };
    const Case cases[] = {
        {NetworkReachability::ReachableViaLocalArea, GameHarness::ButtonState::Ready},
        {NetworkReachability::NotReachable, GameHarness::ButtonState::NotInteractable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.network));
        harness.reset();
        prefs = MemoryPrefStore{};
        // The load takes 3 seconds of game time: right after opening, the button is still disabled
        // in both cases, and the 3.5 seconds stepped below go past the end of the load, when the
        // network decides the outcome.
        LocalAdMediation local(LocalAdMediation::Options{"None", 3.0});
        Boot(&local);
        h().backend().SetReachability(c.network);
        PopupController::instance->OpenPopup(PopupType::CONGRATS);
        EXPECT_EQ(h().QueryButton("CongratsCollectButton"),
                  GameHarness::ButtonState::NotInteractable);
        h().StepSeconds(3.5);
        EXPECT_EQ(h().QueryButton("CongratsCollectButton"), c.collect);
        // The local verdict needs no consent, which counts as agreement.
        EXPECT_EQ(prefs.GetInt(SaveKeys::PolicyAgree, 0), 1);
        // The local service lives only in this loop pass, so the game using it must be gone before
        // the pass ends.
        harness.reset();
    }
}

}  // namespace
}  // namespace ac
