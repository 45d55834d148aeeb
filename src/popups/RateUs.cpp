#include "popups/RateUs.h"

#include "colony/TargetController.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "popups/ColonyHalt.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {

constexpr float kFirstWaitSeconds = 5.f;
constexpr float kRetrySeconds = 3.f;

// The prompt waits for a screen without the ant eater, a popup or a tutorial step.
bool ScreenIsFree() {
    const TargetController* target = TargetController::instance;
    if (target && target->AntEater && target->AntEater->activeInHierarchy())
        return false;
    return !IsColonyHalted();
}

}  // namespace

void RateUs::OpenRateUsPanel() {
    std::string key(SaveKeys::IsWorldCompleted);
    key += '0';
    if (gameObject().engine().prefs().GetInt(key, 0) != 1)
        return;
    StartRoutine(WaitAndActivatePanel(kFirstWaitSeconds));
}

Routine RateUs::WaitAndActivatePanel(float duration) {
    co_await Seconds(duration);
    while (!ScreenIsFree())
        co_await Seconds(kRetrySeconds);
    if (rateUsPanel)
        rateUsPanel->SetActive(true);
}

void RateUs::CloseRateUsPanel() {
    if (rateUsPanel)
        rateUsPanel->SetActive(false);
}

}  // namespace ac
