#include "hazards/ChestLessons.h"

#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "state/SaveKeys.h"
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
            return {};
    }
}

}  // namespace

bool Done(PopupType boost) {
    const std::string_view key = KeyOf(boost);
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
    const std::string_view key = KeyOf(boost);
    if (!key.empty())
        Engine::Current().prefs().SetInt(key, 1);
}

void QueueIfNotDone(PopupType boost) {
    if (Done(boost))
        return;
    // The tutorial queue shows chest lesson LessonIndex(boost) here once it exists.
}

bool OverlayShowing() {
    return GuidanceListController::IsStepShowing();
}

void StartTapLesson() {
    // ClickerController::TriggerTapGuidance starts here once the tap mechanic exists.
}

}  // namespace ac::ChestLessons
