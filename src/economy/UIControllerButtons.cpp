#include <cmath>
#include <string>

#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/GameResources.h"
#include "economy/GoldController.h"
#include "economy/MathHelper.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "platform/Animator.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

namespace {

constexpr const char* kMaxText = "MAX.";
constexpr const char* kGoldIcon = "<sprite=0>";

bool IsUpgradeType(int type) {
    return type >= 0 && type < ButtonTypeCount;
}

}  // namespace

UIController::UpgradeSlot UIController::Slot(ButtonType type) {
    switch (type) {
        case ButtonType::SPEED:
            return {SpeedButton, AnimSpeedButton, ImageSpeedButton, SpeedButtonGoldText,
                    &speedCost};
        case ButtonType::WORKER:
            return {WorkerButton, AnimWorkerButton, ImageWorkerButton, WorkerButtonGoldText,
                    &workerCost};
        case ButtonType::STRENGTH:
            return {StregthButton, AnimStregthButton, ImageStregthButton, StregthButtonGoldText,
                    &strengthCost};
        case ButtonType::TRAP:
            break;
    }
    return {TrapButton, AnimTrapButton, ImageTrapButton, TrapButtonGoldText, &trapCost};
}

double UIController::CostOf(ButtonType type) const {
    switch (type) {
        case ButtonType::SPEED:
            return speedCost;
        case ButtonType::WORKER:
            return workerCost;
        case ButtonType::STRENGTH:
            return strengthCost;
        case ButtonType::TRAP:
            break;
    }
    return trapCost;
}

double UIController::Gold() const {
    // Widened once: every comparison of this evaluation uses the same amount.
    return static_cast<double>(gameObject().engine().prefs().GetFloat(SaveKeys::TotalGold, 0.f));
}

// The level each button prices: the current level for the three upgrades that start at 1, and
// the next trap for the trap button, whose level starts at 0.
int UIController::PricedLevel(ButtonType type) const {
    const TargetController* colony = TargetController::instance;
    if (!colony)
        return 1;
    switch (type) {
        case ButtonType::SPEED:
            return colony->SpeedLevel();
        case ButtonType::WORKER:
            return colony->AntLevel();
        case ButtonType::STRENGTH:
            return colony->CargoCount();
        case ButtonType::TRAP:
            break;
    }
    return colony->TrapLevel() + 1;
}

// The worker's price follows the ants ever bought, but its limit follows the ants alive, so a
// colony that lost ants to the ant eater can buy again.
bool UIController::AtMaximum(ButtonType type) const {
    const TargetController* colony = TargetController::instance;
    const ButtonInfo* info = GameResources::Tables().GetButtonInfo(worldId, type);
    if (!colony || !info || type == ButtonType::TRAP)
        return false;
    const int limit = info->GetBuyLimit();
    switch (type) {
        case ButtonType::SPEED:
            return colony->SpeedLevel() >= limit;
        case ButtonType::WORKER:
            return colony->AntCount() >= limit;
        case ButtonType::STRENGTH:
            return colony->CargoCount() >= limit;
        case ButtonType::TRAP:
            break;
    }
    return false;
}

UIController::UpgradeState UIController::StateOf(ButtonType type, double gold) const {
    // Written so that a price or balance that is not a number buys nothing.
    const double cost = CostOf(type);
    if (type == ButtonType::TRAP)
        return !(cost <= gold) ? UpgradeState::Blocked : UpgradeState::Available;
    if (AtMaximum(type))
        return UpgradeState::Maximum;
    const bool antEaterActive =
        TargetController::instance && TargetController::instance->isAntEaterActive;
    if (!(cost <= gold) || antEaterActive)
        return UpgradeState::Blocked;
    return UpgradeState::Available;
}

double UIController::PriceOf(ButtonType type, int level) const {
    return MathHelper::CalculateCostOfAbility(GameResources::Tables(), level, worldId, type);
}

void UIController::WritePriceLabel(Label* label, double price) const {
    if (label)
        label->text = Converter::NumberTextFormatter(static_cast<float>(price), "F2") + kGoldIcon;
}

void UIController::CalculateButtonCost(int buttonType) {
    if (IsUpgradeType(buttonType)) {
        const auto type = static_cast<ButtonType>(buttonType);
        UpgradeSlot slot = Slot(type);
        *slot.cost = PriceOf(type, PricedLevel(type));
        WritePriceLabel(slot.goldText, *slot.cost);
    }
    ControlButtonInteractable();
}

void UIController::SetFirstChildActive(Button* button, bool active) {
    if (!button)
        return;
    const auto& children = button->transform().children();
    if (!children.empty())
        children.front()->gameObject().SetActive(active);
}

void UIController::DisableButtonAnim(Animator* animButton) {
    if (!animButton)
        return;
    animButton->ResetTrigger("Pressed");
    animButton->Play("Disabled");
}

void UIController::SettleUpgrade(ButtonType type, double gold) {
    UpgradeSlot slot = Slot(type);
    const UpgradeState state = StateOf(type, gold);
    if (state != UpgradeState::Available) {
        if (slot.button)
            slot.button->interactable = false;
        SetFirstChildActive(slot.button, false);
        if (state == UpgradeState::Maximum) {
            if (slot.goldText)
                slot.goldText->text = kMaxText;
        } else if (type == ButtonType::WORKER && slot.goldText && slot.goldText->text == kMaxText) {
            // Ants were eaten since the colony was full: the button is below its limit again and
            // must not go on claiming that it is at its maximum.
            WritePriceLabel(slot.goldText, PriceOf(type, PricedLevel(type)));
        }
        if (slot.image)
            slot.image->sprite = PassiveButtonSprite;
        DisableButtonAnim(slot.anim);
        return;
    }

    if (slot.button && !slot.button->interactable && slot.anim)
        slot.anim->Play("Normal");
    if (slot.button)
        slot.button->interactable = true;
    if (slot.image)
        slot.image->sprite = ActiveButtonSprite;
    SetFirstChildActive(slot.button, true);
    if (type == ButtonType::WORKER)
        WritePriceLabel(slot.goldText, PriceOf(type, PricedLevel(type)));
    if (*slot.cost > 0.0 && GuidanceListController::instance) {
        GuidanceListController::instance->TriggerGuidence(static_cast<int>(type));
    }
}

// The trap button has no maximum, and the ant eater does not block it: a trap is what the
// player needs while it visits.
void UIController::SettleTrap(double gold) {
    UpgradeSlot slot = Slot(ButtonType::TRAP);
    if (StateOf(ButtonType::TRAP, gold) != UpgradeState::Available) {
        if (slot.button)
            slot.button->interactable = false;
        SetFirstChildActive(slot.button, false);
        if (slot.image)
            slot.image->sprite = PassiveButtonSprite;
        DisableButtonAnim(slot.anim);
        return;
    }
    if (slot.button)
        slot.button->interactable = true;
    if (slot.image)
        slot.image->sprite = ActiveButtonSprite;
    if (slot.anim)
        slot.anim->Play("Normal");
    SetFirstChildActive(slot.button, true);
}

void UIController::ControlButtonInteractable() {
    const double gold = Gold();
    SettleUpgrade(ButtonType::SPEED, gold);
    SettleUpgrade(ButtonType::WORKER, gold);
    SettleUpgrade(ButtonType::STRENGTH, gold);
    SettleTrap(gold);
}

void UIController::ReduceGold(int buttonType) {
    const float amount = IsUpgradeType(buttonType)
                             ? static_cast<float>(CostOf(static_cast<ButtonType>(buttonType)))
                             : 0.f;
    Debug::Log("ReduceGold ", amount);
    if (GoldController::instance)
        GoldController::instance->ReduceGold(amount);
}

bool UIController::BuyUpgrade(ButtonType buttonType) {
    TargetController* colony = TargetController::instance;
    GoldController* gold = GoldController::instance;
    if (!colony || !gold)
        return false;
    // Decided on the gold of this moment, not on what the button showed when it was last
    // settled: a press must never buy what the balance does not cover.
    const double balance = static_cast<double>(gold->TotalGold());
    const double cost = CostOf(buttonType);
    if (StateOf(buttonType, balance) != UpgradeState::Available || !std::isfinite(cost)) {
        Debug::Log("BuyUpgrade ", static_cast<int>(buttonType), ": not available for ", cost,
                   " with ", balance);
        return false;
    }
    ReduceGold(static_cast<int>(buttonType));
    switch (buttonType) {
        case ButtonType::SPEED:
            colony->IncreaseSpeed();
            break;
        case ButtonType::WORKER:
            colony->AddNewAnt();
            break;
        case ButtonType::STRENGTH:
            colony->IncreaseCargoCount();
            break;
        case ButtonType::TRAP:
            colony->IncreaseTrapCount();
            break;
    }
    CalculateButtonCost(buttonType);
    return true;
}

void UIController::SetAntText() {
    if (AntCountText && TargetController::instance) {
        AntCountText->text = std::to_string(TargetController::instance->AntCount());
    }
    for (World* world : worlds) {
        if (world)
            world->SetGainText(false);
    }
}

void UIController::SetTrapText() {
    if (TrapCountText && TargetController::instance) {
        TrapCountText->text = std::to_string(TargetController::instance->TrapCount());
    }
}

}  // namespace ac
