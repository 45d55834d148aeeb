#pragma once

namespace ac {

// Names both the popup kinds and the reward kinds; VIP is the gold reward of the right chest.
enum class PopupType {
    CONGRATS = 0,
    ANT_FORCE = 1,
    GOLD2X = 2,
    SPEED2X = 4,
    TRAP = 5,
    WELCOME = 6,
    VIP = 7
};

}  // namespace ac
