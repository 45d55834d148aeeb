#pragma once

#include <vector>

#include "economy/ButtonType.h"

namespace ac {

// One upgrade's price curve in one world. Entry i of each list applies when buying at level i + 1;
// higher levels keep using the last entry.
struct ButtonInfo {
    ButtonInfo(ButtonType buttonType, std::vector<int> baseCost, std::vector<float> multiplier,
               int buyLimit);

    // Clamped into the list, so a level past the end (or below the start) reads its nearest
    // entry. An empty list gives 0 (cost) and 1 (multiplier).
    [[nodiscard]] int GetCost(int lvl) const;
    [[nodiscard]] float GetMultiplier(int lvl) const;
    // The highest level that can be bought; a negative limit means none (the largest int).
    [[nodiscard]] int GetBuyLimit() const;

    ButtonType buttonType;
    std::vector<int> baseCost;
    std::vector<float> multiplier;
    int buyLimit;
};

}  // namespace ac
