/*
 * Reads an upgrade's cost and multiplier for a level through one shared lookup, and turns its buy
 * limit into a plain upper bound.
 */
#include "economy/ButtonInfo.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ac {

namespace {

template <class T>
T EntryAt(const std::vector<T>& list, int lvl, T whenEmpty) {
    // Must come before the clamp, whose upper bound would be -1 here. With three entries, level 7
    // reads index 2.
    if (list.empty()) {
        return whenEmpty;
    }
    const int last = static_cast<int>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(lvl, 0, last))];
}

}  // namespace

ButtonInfo::ButtonInfo(ButtonType buttonType_, std::vector<int> baseCost_,
                       std::vector<float> multiplier_, int buyLimit_)
    : buttonType(buttonType_),
      baseCost(std::move(baseCost_)),
      multiplier(std::move(multiplier_)),
      buyLimit(buyLimit_) {}

int ButtonInfo::GetCost(int lvl) const {
    return EntryAt(baseCost, lvl, 0);
}

float ButtonInfo::GetMultiplier(int lvl) const {
    return EntryAt(multiplier, lvl, 1.f);
}

int ButtonInfo::GetBuyLimit() const {
    // A limit of 0 stays 0, so nothing can be bought.
    return buyLimit < 0 ? std::numeric_limits<int>::max() : buyLimit;
}

}  // namespace ac
