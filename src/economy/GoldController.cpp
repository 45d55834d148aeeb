#include "economy/GoldController.h"

#include <cfloat>
#include <cmath>

#include "boosts/BoostController.h"
#include "economy/Converter.h"
#include "economy/UIController.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/Popup.h"
#include "popups/PopupController.h"
#include "state/SaveGuard.h"
#include "state/SaveKeys.h"

namespace ac {

void GoldController::Start() {
    // Writing the stored amount back shows it and settles the upgrade buttons. A fresh install
    // has no amount yet and keeps it that way until its first gain: it is only shown.
    if (gameObject().engine().prefs().HasKey(SaveKeys::TotalGold)) {
        SetTotalGold(TotalGold());
    } else {
        Show(0.f);
    }
    StartRoutine(PassiveGoldRoutine());
}

float GoldController::TotalGold() const {
    return gameObject().engine().prefs().ReadFloat(goldNote_, SaveKeys::TotalGold, 0.f);
}

void GoldController::SetTotalGold(float value) {
    PrefStore& prefs = gameObject().engine().prefs();
    if (std::isnan(value)) {
        Debug::Log("TotalGold: ignored a write that is not a number");
        return;
    }
    if (value < 0.f) {
        Debug::Log("TotalGold: ", value, " is below zero, the balance is set to 0");
        value = 0.f;
    }
    // A sum past the largest float (a huge reward) is kept at the largest float: still a number,
    // so prices compare with it and it can be spent.
    if (value > SaveGuard::MaxGold()) {
        Debug::Log("TotalGold: ", value, " is past the largest amount, the balance is capped");
        value = SaveGuard::MaxGold();
    }
    prefs.WriteFloat(goldNote_, SaveKeys::TotalGold, value);
    Show(value);
}

void GoldController::Show(float value) {
    if (goldText)
        goldText->text = Converter::NumberTextFormatter(value, "F2");
    if (UIController::instance) {
        UIController::instance->ControlButtonInteractable();
        // The world buy buttons follow every change, a purchase or a payment as much as a gain.
        UIController::instance->CheckWorldButtons();
    }
    PopupController* popups = PopupController::instance;
    if (popups && popups->lastPopup == static_cast<int>(PopupType::TRAP)) {
        if (Popup* trap = popups->GetPopupByType(PopupType::TRAP))
            trap->CheckTrapButton();
    }
}

void GoldController::IncreaseGold(float val) {
    const bool boosted = BoostController::instance && BoostController::instance->goldBoostIsActive;
    SetTotalGold(TotalGold() + (boosted ? 2.f : 1.f) * val);
}

void GoldController::ReduceGold(float val) {
    if (std::isnan(val) || val < 0.f) {
        Debug::Log("ReduceGold: refused a payment of ", val);
        return;
    }
    const float total = TotalGold();
    if (val > total) {
        Debug::Log("ReduceGold: a payment of ", val, " is more than the balance of ", total,
                   ", the balance is set to 0");
        SetTotalGold(0.f);
        return;
    }
    SetTotalGold(total - val);
}

void GoldController::FakeGoldBoost() {
    if (TotalGold() <= 0.f)
        SetTotalGold(1.f);
    SetTotalGold(TotalGold() * 2.f);
}

Routine GoldController::PassiveGoldRoutine() {
    for (;;) {
        // Nothing owned elsewhere, nothing to pay (and nothing written on a fresh install).
        if (passiveGold != 0.f)
            SetTotalGold(TotalGold() + passiveGold);
        co_await Seconds(kPassiveIncomePeriod);
    }
}

}  // namespace ac
