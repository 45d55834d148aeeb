#pragma once

#include <vector>

#include "economy/ButtonInfo.h"
#include "economy/ButtonType.h"
#include "economy/PriceTables.h"
#include "platform/SingleInstance.h"

namespace ac {

class Transform;

// The game scene's price curves and the width of the ground the ants walk on. The curves are
// built when the component is created, so they are ready before any first frame.
class GameResources : public SingleInstance<GameResources, InstanceRule::LatestWins> {
public:
    // Latest wins.

    // Left and right edge of the walking ground; the scene places them.
    Transform* LeftBound = nullptr;
    Transform* RightBound = nullptr;
    // The largest sideways offset of an ant's path: a quarter of the distance between the
    // bounds, taken on the first frame (0 while either bound is missing).
    float distanceOfBounds = 0.f;

    [[nodiscard]] const PriceTables& tables() const { return tables_; }
    [[nodiscard]] const std::vector<std::vector<ButtonInfo>>& buttonInfos() const {
        return tables_.buttonInfos();
    }
    [[nodiscard]] const ButtonInfo* GetButtonInfo(int worldId, ButtonType buttonType) const {
        return tables_.GetButtonInfo(worldId, buttonType);
    }

    void Start() override;

    // The tables of the live component, or a shared copy when there is none.
    [[nodiscard]] static const PriceTables& Tables();

private:
    PriceTables tables_;
};

}  // namespace ac
