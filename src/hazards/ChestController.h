#pragma once

#include <vector>

#include "hazards/Chest.h"
#include "platform/SingleInstance.h"

namespace ac {

// Stand-in for the chest controller until the chests are built: the chest list (the first entry
// is the left chest, which the tutorial uses) and the right chest's flag, which nothing sets yet.
class ChestController : public SingleInstance<ChestController, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline ChestController*& Instance = instance;

    std::vector<Chest*> chests;
    bool isActiveRightChest = false;
};

}  // namespace ac
