/*
 * Turns requests for tutorial steps into queued actions and shows them one at a time, in the order
 * they were requested. The Trigger... methods build an action, set its index where it has one, and
 * append it; Update moves the front action into currentAction, starts it, and then polls it until
 * its flag is set. Only the bottom steps are filtered when requested; for the other kinds, a
 * finished step is skipped when its turn comes.
 */
#include "tutorial/GuidanceListController.h"

#include <utility>

#include "colony/TargetController.h"
#include "economy/UIController.h"
#include "platform/GameObject.h"
#include "popups/PopupController.h"
#include "tutorial/GuidanceData.h"

namespace ac {

namespace {
bool AntEaterPresent() {
    const TargetController* colony = TargetController::instance;
    return colony && colony->AntEater && colony->AntEater->activeSelf();
}

bool BottomStepDone(int index) {
    const GuidanceData* f = GuidanceData::Instance;
    // Without the flag store the step counts as open and the request goes through. The action
    // itself counts as finished if the store is still absent at its turn, so it passes without
    // showing.
    if (!f)
        return false;
    switch (index) {
        case 0:
            return f->GetSpeedGuidanceValue();
        case 1:
            return f->GetWorkerGuidanceValue();
        case 2:
            return f->GetPowerGuidanceValue();
        case 3:
            return f->GetTapGuidanceValue();
        default:
            return false;
    }
}
}  // namespace

void GuidanceListController::Update() {
    if (currentAction) {
        // Clearing a step uses up this Update, so the next queued step starts in the following one
        // at the earliest.
        if (currentAction->IsFinished())
            currentAction.reset();
        return;
    }
    if (actionList.empty())
        return;
    currentAction = std::move(actionList.front());
    actionList.pop_front();
    // The same step can be queued twice before its flag is set. The second copy then becomes
    // current without Start, and the next Update clears it.
    if (!currentAction->IsFinished())
        currentAction->Start();
}

void GuidanceListController::AddNewAction(std::shared_ptr<GuidenceAction> action) {
    actionList.push_back(std::move(action));
}

void GuidanceListController::CloseWorldPanel() {
    UIController* ui = UIController::instance;
    // The call is a toggle, so it must be made only when the panel is open; otherwise it would
    // open it.
    if (ui && ui->isWorldPanelOpen)
        ui->ToggleWorldPanel();
}

void GuidanceListController::TriggerGuidence(int index) {
    // The request is dropped, not postponed, so the caller has to ask again once the way is clear.
    if (AntEaterPresent() || PopupController::IsAnyOpen())
        return;
    if (BottomStepDone(index))
        return;
    CloseWorldPanel();
    auto action = std::make_shared<BottomSampleGuidanceAction>();
    action->SetIndex(index);
    AddNewAction(std::move(action));
}

void GuidanceListController::TriggerChestGuidence(int index) {
    auto action = std::make_shared<ChestSampleGuidanceAction>();
    action->SetIndex(index);
    AddNewAction(std::move(action));
}

void GuidanceListController::TriggerWorldGuidence() {
    CloseWorldPanel();
    AddNewAction(std::make_shared<WorldSampleGuidanceAction>());
}

void GuidanceListController::TriggerOpenWorldGuidence() {
    AddNewAction(std::make_shared<OpenWorldSampleGuidanceAction>());
}

}  // namespace ac
