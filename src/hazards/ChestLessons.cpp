/*
 * Ties each chest boost to its saved flag and its tutorial calls. No state is kept here: lesson
 * checks read the saved flag afresh, and the hooks do nothing while the instance they need is
 * null.
 */
#include "hazards/ChestLessons.h"

#include "boosts/ClickerController.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac::ChestLessons {

namespace {

std::string_view KeyOf(PopupType boost) {
    switch (boost) {
        case PopupType::GOLD2X:
            return SaveKeys::IsX2GoldGuidanceCompleted;
        case PopupType::SPEED2X:
            return SaveKeys::IsX2SpeedGuidanceCompleted;
        case PopupType::ANT_FORCE:
            return SaveKeys::IsAntForceGuidanceCompleted;
        default:
            // An empty key marks a reward without a lesson; Done relies on it.
            return {};
    }
}

}  // namespace

bool Done(PopupType boost) {
    const std::string_view key = KeyOf(boost);
    // VIP has no key, so it counts as done without a read. A flag never saved reads as 0, not
    // done.
    return key.empty() || Engine::Current().prefs().GetInt(key, 0) == 1;
}

bool AllDone() {
    return Done(PopupType::GOLD2X) && Done(PopupType::SPEED2X) && Done(PopupType::ANT_FORCE);
}

int LessonIndex(PopupType boost) {
    switch (boost) {
        case PopupType::GOLD2X:
            return 0;
        case PopupType::SPEED2X:
            return 1;
        case PopupType::ANT_FORCE:
            return 2;
        default:
            return -1;
    }
}

void Complete(PopupType boost) {
    // Without an instance no setter runs, so this call leaves Done's answer unchanged.
    GuidanceData* data = GuidanceData::Instance;
    if (!data)
        return;
    switch (boost) {
        case PopupType::GOLD2X:
            data->Setx2GoldGuidanceValue();
            break;
        case PopupType::SPEED2X:
            data->Setx2SpeedGuidanceValue();
            break;
        case PopupType::ANT_FORCE:
            data->SetAntForceGuidanceValue();
            break;
        default:
            break;
    }
}

void QueueIfNotDone(PopupType boost) {
    const int index = LessonIndex(boost);
    // Keeps -1 from reaching the queue: VIP stops here, while an unfinished SPEED2X goes on with
    // 1.
    if (index < 0 || Done(boost) || !GuidanceListController::Instance)
        return;
    GuidanceListController::Instance->TriggerChestGuidence(index);
}

bool OverlayShowing() {
    // With no tutorial instance this is false, so taps aren't held back.
    return GuidanceController::instance && GuidanceController::instance->isGuidenceActive;
}

void StartTapLesson() {
    if (ClickerController::instance)
        ClickerController::instance->TriggerTapGuidance();
}

}  // namespace ac::ChestLessons
