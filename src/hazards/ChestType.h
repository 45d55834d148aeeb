#pragma once

namespace ac {

// The two chests: the left one carries a boost, the right one gold.
enum class ChestType { LEFT = 0, RIGHT = 1 };

}  // namespace ac
