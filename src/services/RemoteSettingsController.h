#pragma once

#include <memory>

#include "platform/Component.h"
#include "services/GameSettings.h"
#include "services/RemoteConfigService.h"

namespace ac {

class RemoteConfigService;

// Puts the scene's default record in place as the game data's record, then asks the remote
// configuration service for fresh values and writes each value that arrives into that record.
// Readers take values from the game data's record when they need them, so they see the defaults
// until a fetch succeeds. Nothing is stored: every start of the component begins with its
// defaults again.
//
// Flow: Start -> service readiness check -> (main thread) InitializeRemote -> FetchDataAsync ->
// (main thread) FetchComplete -> LoadData. Every answer of the service arrives between frames.
// Update quits the app on the back key.
class RemoteSettingsController : public Component {
public:
    // The default record; becomes the game data's record by reference.
    std::shared_ptr<GameSettings> DefauldGameSettings = std::make_shared<GameSettings>();
    // "unavailable" until the readiness check answers.
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    bool isRemoteInitialized = false;

    void Start() override;
    void Update() override;

    // Starts another fetch.
    void FetchRemote();

private:
    static RemoteConfigService* Service();
    void OnDependencies(DependencyStatus status);
    void InitializeRemote();
    void FetchDataAsync();
    void FetchComplete(FetchTaskOutcome outcome);
    void LoadData();
};

}  // namespace ac
