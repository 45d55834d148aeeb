#pragma once

namespace ac {

// The four upgrades a world sells, in the order of its price curves.
enum class ButtonType : int { SPEED = 0, WORKER = 1, STRENGTH = 2, TRAP = 3 };

inline constexpr int ButtonTypeCount = 4;

}  // namespace ac
