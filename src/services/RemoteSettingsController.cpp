/*
 * Carries remote values into the settings record the game reads, through a chain of callbacks: the
 * readiness check leads to the first fetch, and a successful fetch to activation and loading. Each
 * callback holds a life token and does nothing once the component is gone. The service is looked
 * up again at each stage instead of being kept, since time passes between them. A failure at any
 * stage ends the chain and leaves the record with the values it had.
 */
#include "services/RemoteSettingsController.h"

#include <cstdint>
#include <string>

#include "platform/Application.h"
#include "platform/Debug.h"
#include "platform/Input.h"
#include "services/GameServices.h"
#include "state/GameData.h"

namespace ac {

namespace {

// Only the low 32 bits of a remote integer are kept, as a two's-complement int.
int LowBits(std::int64_t v) {
    // Going through unsigned types drops the high half without a range check: 4294967297 becomes
    // 1, and 4294967295 becomes -1.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace

RemoteConfigService* RemoteSettingsController::Service() {
    return GameServices::Current().remoteConfig;
}

void RemoteSettingsController::Start() {
    // Comes before the service lookup, so the defaults are in force even when there is no service
    // and the method returns early.
    if (GameData::instance)
        GameData::instance->SetGameSettings(DefauldGameSettings);
    RemoteConfigService* service = Service();
    if (!service) {
        Debug::Log("Could not resolve all remote configuration dependencies: ",
                   ToString(dependencyStatus));
        return;
    }
    const LifeToken life = this->life();
    service->CheckAndFixDependencies([this, life](DependencyStatus status) {
        if (life->alive)
            OnDependencies(status);
    });
}

void RemoteSettingsController::OnDependencies(DependencyStatus status) {
    dependencyStatus = status;
    RemoteConfigService* service = Service();
    // The service is tested again because the answer arrives later than the request;
    // InitializeRemote uses it without a check of its own and relies on this one.
    if (status != DependencyStatus::Available || !service) {
        Debug::Log("Could not resolve all remote configuration dependencies: ", ToString(status));
        return;
    }
    InitializeRemote();
    service->SetAnalyticsCollectionEnabled(true);
}

void RemoteSettingsController::InitializeRemote() {
    Service()->SetDefaults({
        {"config_test_string", std::string("default local string")},
        {"config_test_int", std::int64_t{1}},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
    });
    Debug::Log("RemoteConfig configured and ready!");
    // Opens the way for FetchRemote, which ignores requests until the defaults have been handed to
    // the service.
    isRemoteInitialized = true;
    FetchDataAsync();
}

void RemoteSettingsController::FetchRemote() {
    if (isRemoteInitialized && Service())
        FetchDataAsync();
}

void RemoteSettingsController::FetchDataAsync() {
    Debug::Log("Fetching data...");
    const LifeToken life = this->life();
    // A cache age of 0 asks for fresh values every time, so a repeated FetchRemote is not answered
    // from the cache.
    Service()->Fetch(0.0, [this, life](FetchTaskOutcome outcome) {
        if (life->alive)
            FetchComplete(outcome);
    });
}

void RemoteSettingsController::FetchComplete(FetchTaskOutcome outcome) {
    // The task's outcome is only logged; whether values are loaded is decided by the service's own
    // fetch record, read below.
    switch (outcome) {
        case FetchTaskOutcome::Canceled:
            Debug::Log("Fetch canceled.");
            break;
        case FetchTaskOutcome::Faulted:
            Debug::Log("Fetch encountered an error.");
            break;
        case FetchTaskOutcome::Completed:
            Debug::Log("Fetch completed successfully!");
            break;
    }
    RemoteConfigService* service = Service();
    if (!service)
        return;
    const RemoteFetchInfo info = service->Info();
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending:
            Debug::Log("Latest Fetch call still pending.");
            return;
        // Nothing is activated on a failure, so the settings stay as they are. The reason Invalid
        // adds no log line of its own.
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
                Debug::Log("Fetch throttled until ", info.throttledEndTime.ToString());
            } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
                Debug::Log("Fetch failed for unknown reason");
            }
            return;
        case LastFetchStatus::Success:
            // Has to come before LoadData, because the getters give the newly fetched values only
            // after activation. The result can be ignored: with nothing new, LoadData writes the
            // values already active once more.
            service->Activate();
            Debug::Log("Remote data loaded and ready (last fetch time ", info.fetchTime.ToString(),
                       ").");
            LoadData();
            return;
    }
}

void RemoteSettingsController::LoadData() {
    Debug::Log("Current Data:");
    if (!GameData::instance)
        return;
    GameSettings& s = *GameData::instance->GameSettings();
    const RemoteConfigService& service = *Service();
    auto readBool = [&](const char* key, bool& field) {
        // Tests whether a value is present, not whether it is true, so a remote false is applied
        // like a true, while a missing or wrongly typed value leaves the field alone.
        if (const std::optional<bool> v = service.GetBool(key)) {
            field = *v;
            Debug::Log(key, ": ", field ? "true" : "false");
        } else {
            Debug::Log(key, ": no bool value; kept ", field ? "true" : "false");
        }
    };
    auto readInt = [&](const char* key, int& field) {
        if (const std::optional<std::int64_t> v = service.GetLong(key)) {
            field = LowBits(*v);
            Debug::Log(key, ": ", field);
        } else {
            Debug::Log(key, ": no whole-number value; kept ", field);
        }
    };
    readBool("Rewarded_Ads_Enabled", s.isShowRewardedAds);
    readBool("Interstitial_Ads_Enabled", s.isShowInterstitialAds);
    readBool("Banner_Ads_Enabled", s.isShowBannerAds);
    // A visit period of zero or less would make the repeating visit call fire every frame (or
    // never), so such a value is refused and the period already in force stays.
    int duration = s.anteater_Spawn_Duration;
    // Read into a copy so that an unusable number never reaches the record. With 60 in force, a
    // remote 90 is stored, a remote 0 is refused and 60 stays, and with no remote value the copy
    // is still 60 and is written back unchanged. The test sees the number after LowBits, so
    // 4294967296 arrives as 0 and is refused too.
    readInt("Anteater_Spawn_Duration", duration);
    if (duration > 0) {
        s.anteater_Spawn_Duration = duration;
    } else {
        Debug::Log("Anteater_Spawn_Duration: ", duration, " is not a usable period; kept ",
                   s.anteater_Spawn_Duration);
    }
    readInt("Anteater_Spawn_Level", s.anteater_Spawn_Level);
    readBool("Animals_Enabled", s.animals_Enabled);
    readInt("Show_Interstitial_Level", s.show_Interstitial_Level);
}

void RemoteSettingsController::Update() {
    if (Input::backKeyDown())
        Application::Quit();
}

}  // namespace ac
