#include "state/GameData.h"

#include "platform/SingleInstance.h"

namespace ac {

void GameData::SetGameSettings(std::shared_ptr<ac::GameSettings> settings) {
    if (settings)
        gameSettings = std::move(settings);
}

void GameData::Awake() {
    Publish(instance, this, InstanceRule::Persistent);
}

void GameData::OnDestroy() {
    Unpublish(instance, this);
}

}  // namespace ac
