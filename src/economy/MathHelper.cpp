/*
 * Computes upgrade prices from the curves in PriceTables, and delivery gains and world prices from
 * the fixed arrays. Bad input yields a harmless number instead of an error: infinity for a price,
 * zero for a gain.
 */
#include "economy/MathHelper.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "economy/PriceTables.h"

namespace ac {

namespace {

// Guards the array lookups below, which do no bounds check of their own.
bool IsWorld(int worldId) {
    return worldId >= 0 && worldId < MathHelper::WorldCount;
}

}  // namespace

double MathHelper::CalculateCostOfAbility(int level, int worldId, ButtonType buttonType) {
    return CalculateCostOfAbility(PriceTables::Shared(), level, worldId, buttonType);
}

double MathHelper::CalculateCostOfAbility(const PriceTables& tables, int level, int worldId,
                                          ButtonType buttonType) {
    // Levels count from 1 and curve entries from 0, hence level - 1. At level 1 the power is 1, so
    // the price is the first base cost itself.
    const ButtonInfo* info = tables.GetButtonInfo(worldId, buttonType);
    if (info == nullptr || level < 1) {
        return std::numeric_limits<double>::infinity();
    }
    const int base = info->GetCost(level - 1);
    const double m = info->GetMultiplier(level - 1);
    // In 64 bits: high trap levels pass the 32-bit range, and a wrapped, negative product would
    // turn an unaffordable price into a free one.
    const std::int64_t linear = std::int64_t{level} * base;
    return std::pow(m, level - 1) * static_cast<double>(linear);
}

float MathHelper::CalculateAntGain(int worldId, int cargoCount) {
    if (!IsWorld(worldId)) {
        return 0.f;
    }
    return AntGainByWorld[static_cast<std::size_t>(worldId)] * static_cast<float>(cargoCount);
}

float MathHelper::GetWorldOpenPrice(int worldId) {
    if (!IsWorld(worldId)) {
        return std::numeric_limits<float>::infinity();
    }
    return WorldOpenPrice[static_cast<std::size_t>(worldId)];
}

}  // namespace ac
