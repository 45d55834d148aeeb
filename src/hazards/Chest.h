#pragma once

#include "platform/Component.h"

namespace ac {

// Stand-in for a chest until the chests are built: it records the last InitChest so that the
// colony's tutorial chests can be seen to start. The wait, the move and the reward come later.
class Chest : public Component {
public:
    bool isShowSlider = false;
    int lastInitTypeId = -2;  // -2: never started
    int initCount = 0;

    void InitChest(int typeID, bool showSlider) {
        isShowSlider = showSlider;
        lastInitTypeId = typeID;
        ++initCount;
    }
};

}  // namespace ac
