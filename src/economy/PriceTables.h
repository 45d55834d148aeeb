#pragma once

#include <vector>

#include "economy/ButtonInfo.h"
#include "economy/ButtonType.h"
#include "platform/Vec3.h"

namespace ac {

// The upgrade price curves of all five worlds, built in code on construction. The outer index of
// `buttonInfos` is the world id; each world lists SPEED, WORKER, STRENGTH and TRAP in that order.
class PriceTables {
public:
    static constexpr int WorldCount = 5;

    PriceTables();

    // One shared copy for callers that need the tables without a scene.
    [[nodiscard]] static const PriceTables& Shared();

    [[nodiscard]] const std::vector<std::vector<ButtonInfo>>& buttonInfos() const {
        return buttonInfos_;
    }

    // The first curve of the world with that type, or nullptr for an unknown world or type.
    [[nodiscard]] const ButtonInfo* GetButtonInfo(int worldId, ButtonType buttonType) const;

    // The largest sideways offset an ant draws for its path: a quarter of the ground's width.
    static float DistanceOfBounds(const Vec3& leftBound, const Vec3& rightBound);

private:
    void InitWorldResources();

    std::vector<std::vector<ButtonInfo>> buttonInfos_;
};

}  // namespace ac
