#pragma once

#include <memory>

#include "platform/SingleInstance.h"
#include "services/GameSettings.h"

namespace ac {

// Holds the remote settings record for the whole run. Persistent: the first one lives across scene
// loads and a copy brought by a later scene is destroyed at once, so the record survives a world
// switch.
class GameData : public SingleInstance<GameData, InstanceRule::Persistent> {
public:
    // Shared so that the remote settings component can install its own record and keep writing
    // fetched values into it. Never null: a fresh holder starts with a default record, so a
    // reader that comes before the remote settings sees the defaults.
    std::shared_ptr<ac::GameSettings> gameSettings = std::make_shared<ac::GameSettings>();

    [[nodiscard]] const std::shared_ptr<ac::GameSettings>& GameSettings() const {
        return gameSettings;
    }
    // A null record is refused: every reader counts on one being there.
    void SetGameSettings(std::shared_ptr<ac::GameSettings> settings);
};

}  // namespace ac
