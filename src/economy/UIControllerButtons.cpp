#include <cmath>
#include <cstring>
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

// The buttons' animator states and trigger, named once: every change of the gold settles all
// four buttons.
const std::string& PressedTrigger() {
    static const std::string name = "Pressed";
    return name;
}
const std::string& DisabledState() {
    static const std::string name = "Disabled";
    return name;
}
const std::string& NormalState() {
    static const std::string name = "Normal";
    return name;
}

// Assigns only a text or sprite name that differs: the same text again changes nothing. Every
// settle asks it of each button's sprite; compared in place.
void SetText(std::string& to, std::string_view text) {
    if (to.size() != text.size() || std::memcmp(to.data(), text.data(), text.size()) != 0)
        to = text;
}

bool IsUpgradeType(int type) {
    return type >= 0 && type < ButtonTypeCount;
}

// One upgrade button: where its widgets and price live in the controller, how the colony counts
// the level its price follows and what its limit caps, what a purchase does, and how it settles.
// The rows stand in ButtonType order, which is also the order the buttons are settled in.
struct UpgradeRecord {
    Button* UIController::*button;
    Animator* UIController::*anim;
    Image* UIController::*image;
    Label* UIController::*goldText;
    double UIController::*cost;
    int (TargetController::*level)() const;  // the level the price follows
    int levelOffset = 0;
    int (TargetController::*limited)() const =
        nullptr;  // what the buy limit caps; none: no maximum
    void (TargetController::*buy)();
    // The ant eater blocks the upgrades but not the trap: a trap is what the player needs while it
    // visits.
    bool blockedByAntEater = true;
    // The worker's price follows the ants ever bought, but its limit follows the ants alive, so
    // its label is priced again whenever it settles.
    bool repricedWhenSettled = false;
    // An available upgrade offers its lesson.
    bool offersLesson = true;
    // The trap plays its normal state on every settle, the others only when they become
    // available.
    bool replaysNormal = false;
};

using UI = UIController;
using TC = TargetController;
constexpr UpgradeRecord kUpgrades[ButtonTypeCount] = {
    {.button = &UI::SpeedButton,
     .anim = &UI::AnimSpeedButton,
     .image = &UI::ImageSpeedButton,
     .goldText = &UI::SpeedButtonGoldText,
     .cost = &UI::speedCost,
     .level = &TC::SpeedLevel,
     .limited = &TC::SpeedLevel,
     .buy = &TC::IncreaseSpeed},
    {.button = &UI::WorkerButton,
     .anim = &UI::AnimWorkerButton,
     .image = &UI::ImageWorkerButton,
     .goldText = &UI::WorkerButtonGoldText,
     .cost = &UI::workerCost,
     .level = &TC::AntLevel,
     .limited = &TC::AntCount,
     .buy = &TC::AddNewAnt,
     .repricedWhenSettled = true},
    {.button = &UI::StregthButton,
     .anim = &UI::AnimStregthButton,
     .image = &UI::ImageStregthButton,
     .goldText = &UI::StregthButtonGoldText,
     .cost = &UI::strengthCost,
     .level = &TC::CargoCount,
     .limited = &TC::CargoCount,
     .buy = &TC::IncreaseCargoCount},
    // The trap prices the next trap, whose level starts at 0, and has no maximum.
    {.button = &UI::TrapButton,
     .anim = &UI::AnimTrapButton,
     .image = &UI::ImageTrapButton,
     .goldText = &UI::TrapButtonGoldText,
     .cost = &UI::trapCost,
     .level = &TC::TrapLevel,
     .levelOffset = 1,
     .buy = &TC::IncreaseTrapCount,
     .blockedByAntEater = false,
     .offersLesson = false,
     .replaysNormal = true},
};
static_assert(static_cast<int>(ButtonType::TRAP) == ButtonTypeCount - 1,
              "one row a button, in ButtonType order");

const UpgradeRecord& RecordOf(ButtonType type) {
    return kUpgrades[static_cast<int>(type)];
}

}  // namespace

double UIController::CostOf(ButtonType type) const {
    return this->*RecordOf(type).cost;
}

double UIController::Gold() const {
    // Widened once: every comparison of this evaluation uses the same amount.
    return static_cast<double>(
        gameObject().engine().prefs().ReadFloat(goldNote_, SaveKeys::TotalGold, 0.f));
}

// The level each button prices: the current level for the three upgrades that start at 1, and
// the next trap for the trap button.
int UIController::PricedLevel(ButtonType type) const {
    const TargetController* colony = TargetController::instance;
    if (!colony)
        return 1;
    const UpgradeRecord& r = RecordOf(type);
    return (colony->*r.level)() + r.levelOffset;
}

bool UIController::AtMaximum(ButtonType type) const {
    const TargetController* colony = TargetController::instance;
    const UpgradeRecord& r = RecordOf(type);
    if (!colony || !r.limited)
        return false;
    const ButtonInfo* info = GameResources::Tables().GetButtonInfo(worldId, type);
    return info && (colony->*r.limited)() >= info->GetBuyLimit();
}

UIController::UpgradeState UIController::StateOf(ButtonType type, double gold) const {
    // Written so that a price or balance that is not a number buys nothing.
    const double cost = CostOf(type);
    if (AtMaximum(type))
        return UpgradeState::Maximum;
    const bool antEaterActive =
        TargetController::instance && TargetController::instance->isAntEaterActive;
    if (!(cost <= gold) || (RecordOf(type).blockedByAntEater && antEaterActive))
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
        const UpgradeRecord& r = RecordOf(type);
        this->*r.cost = PriceOf(type, PricedLevel(type));
        WritePriceLabel(this->*r.goldText, this->*r.cost);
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
    animButton->ResetTrigger(PressedTrigger());
    animButton->Play(DisabledState());
}

void UIController::SettleUpgrade(ButtonType type, double gold) {
    const UpgradeRecord& r = RecordOf(type);
    Button* button = this->*r.button;
    Animator* anim = this->*r.anim;
    Image* image = this->*r.image;
    Label* goldText = this->*r.goldText;
    const UpgradeState state = StateOf(type, gold);
    if (state != UpgradeState::Available) {
        if (button)
            button->interactable = false;
        SetFirstChildActive(button, false);
        if (state == UpgradeState::Maximum) {
            if (goldText)
                SetText(goldText->text, kMaxText);
        } else if (r.repricedWhenSettled && goldText && goldText->text == kMaxText) {
            // Ants were eaten since the colony was full: the button is below its limit again and
            // must not go on claiming that it is at its maximum.
            WritePriceLabel(goldText, PriceOf(type, PricedLevel(type)));
        }
        if (image)
            SetText(image->sprite, PassiveButtonSprite);
        DisableButtonAnim(anim);
        return;
    }

    if (!r.replaysNormal && button && !button->interactable && anim)
        anim->Play(NormalState());
    if (button)
        button->interactable = true;
    if (image)
        SetText(image->sprite, ActiveButtonSprite);
    if (r.replaysNormal && anim)
        anim->Play(NormalState());
    SetFirstChildActive(button, true);
    if (r.repricedWhenSettled)
        WritePriceLabel(goldText, PriceOf(type, PricedLevel(type)));
    if (r.offersLesson && this->*r.cost > 0.0 && GuidanceListController::instance) {
        GuidanceListController::instance->TriggerGuidence(static_cast<int>(type));
    }
}

void UIController::ControlButtonInteractable() {
    const double gold = Gold();
    for (int type = 0; type < ButtonTypeCount; ++type)
        SettleUpgrade(static_cast<ButtonType>(type), gold);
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
    (colony->*RecordOf(buttonType).buy)();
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
