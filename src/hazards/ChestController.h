#pragma once

#include <vector>

#include "hazards/Chest.h"
#include "platform/SingleInstance.h"

namespace ac {

// Stand-in for the chest controller until the chests are built: the chest list (the first entry
// is the left chest, which the tutorial uses) and the right chest's flag, which nothing sets yet.
class ChestController : public Component {
public:
    // Latest wins.
    static inline ChestController* Instance = nullptr;

    std::vector<Chest*> chests;
    bool isActiveRightChest = false;

    void Awake() override { Publish(Instance, this, InstanceRule::LatestWins); }
    void OnDestroy() override { Unpublish(Instance, this); }
};

}  // namespace ac
