#include "tutorial/GuidanceData.h"

#include "economy/UIController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"

namespace ac {

GuidanceData::GuidanceData()
    : IsSpeedGuidanceCompletedKey(SaveKeys::IsSpeedGuidanceCompleted),
      IsWorkerGuidanceCompletedKey(SaveKeys::IsWorkerGuidanceCompleted),
      IsPowerGuidanceCompletedKey(SaveKeys::IsPowerGuidanceCompleted),
      IsTapMechanicCompletedKey(SaveKeys::IsTapGuidanceCompleted),
      Isx2GoldGuidanceCompletedKey(SaveKeys::IsX2GoldGuidanceCompleted),
      Isx2SpeedGuidanceCompletedKey(SaveKeys::IsX2SpeedGuidanceCompleted),
      IsAntForceGuidanceCompletedKey(SaveKeys::IsAntForceGuidanceCompleted),
      IsWorldTransitionGuidenceCompletedKey(SaveKeys::IsWorldTransitionGuidenceCompleted),
      IsOpenWorldGuidenceCompletedKey(SaveKeys::IsOpenWorldGuidenceCompleted) {}

void GuidanceData::SetTapGuidanceValue() {
    gameObject().engine().prefs().SetInt(IsTapMechanicCompletedKey, 1);
    if (UIController::instance && UIController::instance->ClickerButton)
        UIController::instance->ClickerButton->SetActive(true);
}

bool GuidanceData::IsSet(const std::string& key) const {
    return gameObject().engine().prefs().GetInt(key, 0) == 1;
}

}  // namespace ac
