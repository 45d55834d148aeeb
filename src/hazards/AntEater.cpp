#include "hazards/AntEater.h"

#include "colony/TargetController.h"
#include "economy/UIController.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "popups/PopupController.h"
#include "services/GameSettings.h"
#include "state/GameData.h"
#include "state/SaveKeys.h"

namespace ac {

namespace {
bool EveryAntWaits(const TargetController& tc) {
    return tc.isAntEaterActive && tc.waitingAntCount >= static_cast<int>(tc.AntList.size());
}
}  // namespace

void AntEater::OnEnable() {
    allWaitingFor_ = 0.f;
}

void AntEater::Update() {
    TargetController* tc = TargetController::instance;
    if (!tc || !EveryAntWaits(*tc)) {
        allWaitingFor_ = 0.f;
        return;
    }
    // With the trap lesson done the trap popup lets the player choose; without it nobody can.
    const bool lessonDone =
        gameObject().engine().prefs().GetInt(SaveKeys::ComplateGuidanceTrap, 0) == 1;
    if (lessonDone || PopupController::IsAnyOpen())
        return;
    allWaitingFor_ += Time::deltaTime();
    if (allWaitingFor_ >= kUnattendedVisitSeconds)
        TriggerEndAnimation(false);
}

void AntEater::UseTrapButton() {
    if (PopupController::instance)
        PopupController::instance->ClosePopup(PopupType::TRAP);
    InitAntsWithoutStopRoutine();
    DeactivateObject();
}

void AntEater::InitAntsWithoutStopRoutine() {
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    tc->isAntEaterActive = false;
    tc->waitingAntCount = 0;
    tc->AntSpawnWithDelayTrigger(1.f, false);
}

void AntEater::InitAnts() {
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    tc->isAntEaterActive = false;
    tc->waitingAntCount = 0;
    tc->AntSpawnWithDelayTrigger(1.f, true);
}

void AntEater::TriggerEndAnimation(bool reduceTrapCount) {
    if (PopupController::instance)
        PopupController::instance->ClosePopup(PopupType::TRAP);
    TargetController* tc = TargetController::instance;
    if (reduceTrapCount && tc) {
        tc->ReduceTrapCount(false);  // spends the trap and runs UseTrapButton
        return;
    }
    InitAntsWithoutStopRoutine();
    DeactivateObject();
}

void AntEater::TriggerEatAnimation() {
    if (PopupController::instance)
        PopupController::instance->ClosePopup(PopupType::TRAP);
    TargetController* tc = TargetController::instance;
    if (!tc || tc->waitingAntCount < static_cast<int>(tc->AntList.size()))
        return;
    InitAnts();
    DeactivateObject();
}

void AntEater::DeactivateObject() {
    TargetController* tc = TargetController::instance;
    UIController* ui = UIController::instance;
    if (tc && tc->currentCargoCount >= tc->totalCargoCount && ui)
        ui->UpLevelProgress(true);
    if (ui && ui->UseTrapButton)
        ui->UseTrapButton->SetActive(false);
    if (ui)
        ui->ControlButtonInteractable();
    if (tc) {
        const int period = GameData::instance
                               ? GameData::instance->GameSettings()->anteater_Spawn_Duration
                               : GameSettings{}.anteater_Spawn_Duration;
        tc->CancelInvokeAntEater(period);
    }
    gameObject().SetActive(false);
}

}  // namespace ac
