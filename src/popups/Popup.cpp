/*
 * Connects one popup's buttons to the controllers and fills in its labels. Init adds the close and
 * collect listeners according to popupType; a later press goes back to PopupController::instance,
 * which hides the popup and pays out. The trap button is separate: SetTrapUseButton rewires it,
 * and UseTrap works directly on the target, gold and UI controllers. Buttons, labels and particles
 * may be absent, so they are tested before use.
 */
#include "popups/Popup.h"

#include "colony/TargetController.h"
#include "economy/ButtonType.h"
#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "economy/UIController.h"
#include "hazards/AntEater.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"

namespace ac {

namespace {

// The controller is looked up at the press, not at the wiring, so the listener reaches whichever
// one is `instance` by then.
void CloseThis(PopupType type) {
    if (PopupController::instance)
        PopupController::instance->ClosePopup(type);
}

// Null when there is no target controller; both callers test the result.
AntEater* Anteater() {
    return TargetController::instance ? TargetController::instance->GetAnteater() : nullptr;
}

}  // namespace

// Listeners are added without removing earlier ones, so a second call would make each press act
// twice. An empty action leaves the collect button unwired for every kind, even those that would
// not use the action.
void Popup::Init(const std::function<void()>& action) {
    WireClose();
    if (collectButton && action)
        WireCollect(action);
}

void Popup::WireClose() {
    if (!closeButton)
        return;
    // The listener captures this copy instead of `this`, so it keeps the kind the popup had when
    // it was wired.
    const PopupType type = popupType;
    closeButton->AddListener([type] { CloseThis(type); });
    switch (type) {
        case PopupType::CONGRATS:
            closeButton->AddListener([] {
                if (PopupController::instance)
                    PopupController::instance->LevelEndPlainGrant();
            });
            break;
        // Closing the trap popup by its close button turns the trap down, so the ant eater goes on
        // to eat.
        case PopupType::TRAP:
            closeButton->AddListener([] {
                if (AntEater* eater = Anteater())
                    eater->TriggerEatAnimation();
            });
            break;
        default:
            break;
    }
}

void Popup::WireCollect(const std::function<void()>& action) {
    const PopupType type = popupType;
    switch (type) {
        case PopupType::ANT_FORCE:
        case PopupType::GOLD2X:
        case PopupType::SPEED2X:
            // Record-only kinds: their collect button just closes them.
            collectButton->AddListener([type] { CloseThis(type); });
            break;
        // LevelEndFollowUp relies on the gate flag that opening the popup set; ClosePopup leaves
        // that flag alone, so closing in between is harmless.
        case PopupType::CONGRATS:
            collectButton->AddListener(action);
            collectButton->AddListener([type] { CloseThis(type); });
            collectButton->AddListener([] {
                if (PopupController::instance)
                    PopupController::instance->LevelEndFollowUp();
            });
            break;
        // Closing through CloseThis does not run the close button's own listeners. Collecting
        // therefore neither starts the eat animation of the trap popup nor adds the plain grant of
        // the welcome popup.
        case PopupType::TRAP:
        case PopupType::WELCOME:
        case PopupType::VIP:
            collectButton->AddListener(action);
            collectButton->AddListener([type] { CloseThis(type); });
            break;
    }
}

void Popup::SetTrapUseButton(int antCount) {
    if (popupType != PopupType::TRAP)
        return;
    if (trapInfoText) {
        trapInfoText->text =
            "If you don't use or get free trap\nthe anteater will eat <color=#f00>" +
            std::to_string(antCount) + "</color> ants.";
    }
    CheckTrapButton();
    if (!trapUseButton)
        return;
    // This runs at every opening of the trap popup. Without the removal, a second opening would
    // leave two UseTrap listeners, and one press could spend two traps.
    trapUseButton->RemoveAllListeners();
    trapUseButton->AddListener([this] { UseTrap(); });
}

void Popup::CheckTrapButton() {
    if (!trapUseButton)
        return;
    TargetController* target = TargetController::instance;
    if (target && target->TrapCount() > 0) {
        if (trapUseText)
            trapUseText->text = "USE";
        trapUseButton->interactable = true;
        return;
    }
    const double price = UIController::instance ? UIController::instance->trapCost : 0.0;
    if (trapUseText)
        trapUseText->text = Converter::NumberTextFormatter(price, "F2") + "<sprite=0>";
    const double gold = GoldController::instance ? GoldController::instance->GetTotalGold() : 0.0;
    // Gold equal to the price is enough: with a price of 50, 50 gold enables the button and 49
    // does not.
    trapUseButton->interactable = price <= gold;
}

// Does nothing unless both the target controller and the ant eater exist, so no gold is taken when
// there is nothing to trap.
void Popup::UseTrap() {
    TargetController* target = TargetController::instance;
    AntEater* eater = Anteater();
    if (!target || !eater)
        return;
    if (target->TrapCount() > 0) {
        eater->TriggerEndAnimation(true);
        return;
    }
    // Buy one on the spot: it goes into the stock first, and the ant eater spends it from there.
    target->IncreaseTrapCount();
    eater->TriggerEndAnimation(true);
    UIController* hud = UIController::instance;
    if (!hud)
        return;
    // The charge comes before CalculateButtonCost, so it uses trapCost as it stood before that
    // call.
    if (GoldController::instance) {
        GoldController::instance->ReduceGold(static_cast<float>(hud->trapCost));
    }
    hud->CalculateButtonCost(ButtonType::TRAP);
}

void Popup::SetGoldTexts(const std::string& normalText, const std::string& adText) {
    if (goldTextNormal)
        goldTextNormal->text = normalText;
    if (goldTextAd)
        goldTextAd->text = adText;
}

void Popup::PlayConfettiParticle() {
    if (confettiParticle2)
        confettiParticle2->Play();
}

}  // namespace ac
