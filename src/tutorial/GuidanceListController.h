#pragma once

#include <memory>

#include "platform/SingleInstance.h"
#include "tutorial/GuidenceAction.h"

namespace ac {

// The queue of tutorial steps. For now this does the least its callers need: the published
// instance and `currentAction`, which stays empty until the queue and its overlays exist. Other
// controllers test `currentAction` to hold still while a step is showing.
class GuidanceListController
    : public SingleInstance<GuidanceListController, InstanceRule::FirstLiveWins> {
public:
    // First live wins. `Instance` is another name for `instance`.
    static inline GuidanceListController*& Instance = instance;

    // The step being shown; empty when none is.
    std::shared_ptr<GuidenceAction> currentAction;

    // True while the published queue shows a step; false when there is no queue.
    [[nodiscard]] static bool IsStepShowing() { return instance && instance->currentAction; }

    // An upgrade button became usable (0 speed, 1 worker, 2 strength). Stand-in: the button
    // lessons start from here once the queue exists.
    void TriggerGuidence(int /*guidanceIndex*/) {}
};

}  // namespace ac
