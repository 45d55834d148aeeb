/*
 * Swaps in a shared settings record, keeping the current one when given null.
 */
#include "state/GameData.h"

namespace ac {

void GameData::SetGameSettings(std::shared_ptr<ac::GameSettings> settings) {
    if (settings)
        gameSettings = std::move(settings);
}

}  // namespace ac
