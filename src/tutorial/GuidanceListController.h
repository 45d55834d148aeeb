#pragma once

#include <deque>
#include <memory>

#include "platform/SingleInstance.h"
#include "tutorial/GuidenceAction.h"

namespace ac {

// The tutorial's front door and its queue of pending steps. Flow:
//  - callers request steps: the upgrade buttons' refresh (TriggerGuidence 0-2), the tap
//    mechanic's lesson routine (TriggerGuidence 3), the chests (TriggerChestGuidence), the
//    level-end popup that completes the first world (TriggerWorldGuidence) and the first world
//    screen's completion (TriggerOpenWorldGuidence);
//  - every frame, Update shows the next step (its Start opens the overlay in GuidanceController)
//    and clears `currentAction` the frame after the step's flag in GuidanceData is set;
//  - other controllers test `currentAction` to hold still while a step shows.
// A request for a step that is done by the time it comes up passes by without showing.
class GuidanceListController
    : public SingleInstance<GuidanceListController, InstanceRule::FirstLiveWins> {
public:
    // First live wins. `Instance` is another name for `instance`.
    static inline GuidanceListController*& Instance = instance;

    std::deque<std::shared_ptr<GuidenceAction>> actionList;
    // The step being shown; empty when none is.
    std::shared_ptr<GuidenceAction> currentAction;

    // True while the published queue shows a step; false when there is no queue.
    [[nodiscard]] static bool IsStepShowing() { return instance && instance->currentAction; }

    void AddNewAction(std::shared_ptr<GuidenceAction> action);
    // An upgrade button became usable (0 speed, 1 worker, 2 strength), or the tap lesson is due
    // (3). Dropped while the ant eater is there or a popup is open.
    void TriggerGuidence(int index);
    void TriggerChestGuidence(int index);
    void TriggerWorldGuidence();
    void TriggerOpenWorldGuidence();

    void Update() override;

private:
    void CloseWorldPanel();
};

}  // namespace ac
