#include "tutorial/GuidanceListController.h"

#include "platform/SingleInstance.h"

namespace ac {

void GuidanceListController::Awake() {
    Publish(Instance, this, InstanceRule::FirstLiveWins);
}

void GuidanceListController::OnDestroy() {
    Unpublish(Instance, this);
}

}  // namespace ac
