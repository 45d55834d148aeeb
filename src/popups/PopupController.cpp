/*
 * Opens, fills and closes the popups and pays their plain rewards. OpenPopup closes whatever is
 * open, tells the ad controller which kind is current and, for gold offers, the amount, then
 * usually shows the popup; the button listeners come back through ClosePopup, Welcome and the
 * level-end methods. lastPopup records what is open: ShowPopup sets it and ClosePopup clears it.
 * isGuidenceComplete links opening to paying: OpenPopup sets it, OpenCongrats may clear it, and
 * LevelEndFollowUp reads it to see whether the price is still owed.
 */
#include "popups/PopupController.h"

#include <string>

#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/GoldController.h"
#include "economy/MathHelper.h"
#include "economy/UIController.h"
#include "platform/Engine.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/Popup.h"
#include "popups/RateUs.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceData.h"
#include "tutorial/GuidanceListController.h"

namespace ac {

namespace {

// Inclusive: 10.0 opens the welcome popup, 9.99 does not.
constexpr double kWelcomeGoldMinimum = 10.0;
constexpr int kRatingPromptFoodCount = 5;
constexpr const char* kGoldIcon = "<sprite=0>";

std::string F2(double amount) {
    return Converter::NumberTextFormatter(amount, "F2");
}

std::string GoldGainText(double amount) {
    return "+" + F2(amount) + " " + kGoldIcon;
}

// The base of the level-end and chest gold, not only a price: at 40 the plain level-end reward is
// 40 and the tripled one 120. It reads 0 without a UI controller.
double WorkerPrice() {
    return UIController::instance ? UIController::instance->workerCost : 0.0;
}

// The tripled level-end reward waits for the three boost tutorials.
bool BoostTutorialsComplete() {
    // Missing tutorial data counts as incomplete, which leads to the plain reward.
    const GuidanceData* data = GuidanceData::instance;
    return data && data->Getx2GoldGuidanceValue() && data->GetAntForceGuidanceValue() &&
           data->Getx2SpeedGuidanceValue();
}

// The bottom or the trap overlay is showing (the tutorial's isGuidenceActive).
bool TutorialOverlayActive() {
    return GuidanceController::instance && GuidanceController::instance->isGuidenceActive;
}

}  // namespace

// The popups are wired before the welcome check, because that check may open one at once and its
// buttons must already work.
void PopupController::Start() {
    for (Popup* popup : popups) {
        if (!popup)
            continue;
        popup->Init([] {
            if (AdController::instance)
                AdController::instance->ShowRewardedVideo();
        });
    }
    CheckWelcomeGold();
}

// Returns null for an id out of range and also for an empty slot such as index 3, so callers have
// to test the result.
Popup* PopupController::GetPopupByType(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= popups.size())
        return nullptr;
    return popups[static_cast<size_t>(id)];
}

void PopupController::CheckWelcomeGold() {
    // Stored rather than passed on: the popup's texts, the tripled offer and the grant in Welcome
    // all read this one value.
    welcomeGold = MathHelper::GetAFKGold(0);
    if (welcomeGold >= kWelcomeGoldMinimum)
        OpenPopup(PopupType::WELCOME, false);
}

void PopupController::OpenPopup(PopupType popupTypeValue, bool isChangeWorld) {
    // Restores the gate that an earlier level-end popup may have cleared. OpenCongrats runs later
    // and overwrites it with its own answer.
    isGuidenceComplete = true;
    // This runs no button listener, so a popup that is replaced grants nothing.
    if (lastPopup != -1)
        ClosePopup(static_cast<PopupType>(lastPopup));
    UIController* hud = UIController::instance;
    // The call is a toggle, so without the test it would open a closed panel.
    if (hud && hud->IsWorldPanelOpen())
        hud->ToggleWorldPanel();

    AdController* ads = AdController::instance;
    if (ads) {
        ads->currentPopUpType = popupTypeValue;
        ads->LoadRewardedVideo();
    }
    Popup* popup = GetPopupByType(popupTypeValue);
    // This also stops VIP before its grant: although that kind shows nothing, it needs an object
    // in its slot of popups.
    if (!popup)
        return;

    // The label and coinValue must use the same factor. With 12.5 gold earned, the offer reads and
    // is worth 37.5, while the close button grants 12.5.
    if (popupTypeValue == PopupType::WELCOME) {
        popup->SetGoldTexts("Your workers harvested\n" + F2(welcomeGold) + kGoldIcon + " ",
                            F2(3.0 * welcomeGold) + " " + kGoldIcon);
        if (ads)
            ads->coinValue = 3.0 * welcomeGold;
        // Kept on the close button exactly once, however often the popup opens.
        if (Button* close = popup->closeButton) {
            // An id of 0 means that no Welcome listener has been added yet. Skipping the removal
            // would pay welcomeGold once more for each earlier opening.
            if (welcomeListenerId_ != 0)
                close->RemoveListener(welcomeListenerId_);
            welcomeListenerId_ = close->AddListener([this] { Welcome(); });
        }
        ShowPopup(*popup, popupTypeValue);
        return;
    }

    ActivateButtonInteractable(popupTypeValue);
    switch (popupTypeValue) {
        case PopupType::TRAP: {
            // Nothing is left open on this return, since any earlier popup was closed above and
            // lastPopup is already -1.
            if (TutorialOverlayActive())
                return;
            const TargetController* target = TargetController::instance;
            // Half of the ants are at stake, rounded down: 7 ants give 3.
            const int antCount = target ? static_cast<int>(target->AntList.size()) / 2 : 0;
            popup->SetTrapUseButton(antCount);
            ShowPopup(*popup, popupTypeValue);
            break;
        }
        case PopupType::VIP:
            // Chest gold is granted at once; nothing is shown.
            if (ads) {
                // The amount has to be in place before the offer starts, because the reward is
                // paid from coinValue.
                ads->coinValue = 3.0 * WorkerPrice();
                ads->ShowRewardedVideo();
            }
            break;
        case PopupType::CONGRATS:
            OpenCongrats(*popup, isChangeWorld);
            break;
        default:
            ShowPopup(*popup, popupTypeValue);
            break;
    }
}

// Chooses between the tripled offer and the plain reward, and keeps the text, the ad image,
// coinValue and the gate flag in step. At a worker price of 40, the collect button reads 120 with
// the tutorials complete and 40 otherwise.
void PopupController::OpenCongrats(Popup& popup, bool isChangeWorld) {
    isGuidenceComplete = BoostTutorialsComplete();
    const double price = WorkerPrice();
    const std::string plain = F2(price) + " " + kGoldIcon;
    popup.SetGoldTexts(plain, isGuidenceComplete ? F2(3.0 * price) + " " + kGoldIcon : plain);
    if (popup.collectText)
        popup.collectText->text = isGuidenceComplete ? "Collect x3" : "Collect";
    if (popup.collectButtonAdImg)
        popup.collectButtonAdImg->SetActive(isGuidenceComplete);
    if (AdController::instance) {
        AdController::instance->coinValue = isGuidenceComplete ? 3.0 * price : price;
    }
    WireCongratsWorldChange(popup, isChangeWorld);
    // Has to come after the ClosePopup call in OpenPopup, which shows the area again. Closing this
    // popup brings it back.
    SetBottomAreaActive(false);
    ShowPopup(popup, PopupType::CONGRATS);
    popup.PlayConfettiParticle();
}

// Adds what a level end with a world change needs on both buttons: the world tutorial in the first
// world, the world panel in later ones. A level end without a world change takes the panel
// listeners off again, so that closing the popup does not toggle the panel.
void PopupController::WireCongratsWorldChange(Popup& popup, bool isChangeWorld) {
    Button* buttons[2] = {popup.closeButton, popup.collectButton};
    if (!isChangeWorld) {
        for (size_t i = 0; i < 2; ++i) {
            if (buttons[i]) {
                for (int id : startViewListenerIds_[i])
                    buttons[i]->RemoveListener(id);
            }
            startViewListenerIds_[i].clear();
        }
        return;
    }
    const TargetController* target = TargetController::instance;
    // A missing target controller counts as the first world.
    const bool firstWorld = !target || target->CurrentWorldId() == 0;
    for (size_t i = 0; i < 2; ++i) {
        if (!buttons[i])
            continue;
        if (firstWorld) {
            // Never removed: once the world tutorial is done, the call has no effect.
            buttons[i]->AddListener([this] { TriggerWorldGuidence(); });
        } else {
            // The id is kept per button, because a later removal must go to the button that issued
            // it.
            startViewListenerIds_[i].push_back(buttons[i]->AddListener([this] { StartView(); }));
        }
    }
}

void PopupController::ClosePopup(PopupType popupTypeValue) {
    // A close request for a kind that is not open is ignored, so a late press cannot hide another
    // popup or clear its record.
    if (lastPopup != static_cast<int>(popupTypeValue))
        return;
    if (Popup* popup = GetPopupByType(popupTypeValue))
        popup->gameObject().SetActive(false);
    // Cleared even when the popup object is missing; otherwise IsAnyOpen would stay true and the
    // colony would stay halted.
    lastPopup = -1;
    SetBottomAreaActive(true);
}

void PopupController::CloseLastPopup() {
    if (lastPopup != -1)
        ClosePopup(static_cast<PopupType>(lastPopup));
}

void PopupController::ShowPopup(Popup& popup, PopupType type) {
    popup.gameObject().SetActive(true);
    // From here on IsAnyOpen is true, which halts the colony.
    lastPopup = static_cast<int>(type);
}

void PopupController::SetBottomAreaActive(bool active) {
    if (bottomButtonsArea)
        bottomButtonsArea->SetActive(active);
}

// Disables the collect button while no rewarded video is ready. The welcome popup is exempt, so
// its button keeps the state it has.
void PopupController::ActivateButtonInteractable(PopupType popupTypeValue) {
    if (popupTypeValue == PopupType::WELCOME)
        return;
    Popup* popup = GetPopupByType(popupTypeValue);
    if (!popup || !popup->collectButton)
        return;
    popup->collectButton->interactable =
        AdController::instance && AdController::instance->IsRewardedVideoReady();
}

void PopupController::LevelEndPlainGrant() {
    // Read once, so that the gold granted and the text shown name the same amount.
    const double price = WorkerPrice();
    if (GoldController::instance)
        GoldController::instance->IncreaseGold(static_cast<float>(price));
    if (UIController::instance)
        UIController::instance->ShowGoldGainAnimateText(GoldGainText(price));
    if (TargetController::instance)
        TargetController::instance->SetTargetObjectParent(false);
    const int eaten = gameObject().engine().prefs().GetInt(SaveKeys::TotalAteFood, 0);
    // An exact match, so counts of 4 or 6 do not ask for a rating.
    if (eaten == kRatingPromptFoodCount && RateUs::instance)
        RateUs::instance->OpenRateUsPanel();
}

void PopupController::LevelEndFollowUp() {
    if (TargetController::instance)
        TargetController::instance->SetTargetObjectParent(false);
    // With the boost tutorials complete the tripled amount was granted by the offer already.
    if (isGuidenceComplete)
        return;
    // Reached only with the gate clear, when the offer itself granted nothing. At a worker price
    // of 40, this pays the 40 that the collect button promised.
    const double price = WorkerPrice();
    if (GoldController::instance)
        GoldController::instance->IncreaseGold(static_cast<float>(price));
    if (UIController::instance)
        UIController::instance->ShowGoldGainAnimateText(GoldGainText(price));
}

void PopupController::Welcome() {
    if (GoldController::instance) {
        GoldController::instance->IncreaseGold(static_cast<float>(welcomeGold));
    }
    // The text names the amount just granted, so that what the player reads is what they got.
    if (UIController::instance) {
        UIController::instance->ShowGoldGainAnimateText(GoldGainText(welcomeGold));
    }
}

void PopupController::StartView() {
    if (UIController::instance)
        UIController::instance->ToggleWorldPanel();
}

// Once the world tutorial is done, the step this queues passes by without showing.
void PopupController::TriggerWorldGuidence() {
    if (GuidanceListController::Instance)
        GuidanceListController::Instance->TriggerWorldGuidence();
}

void PopupController::RandomBoostPopup() {
    static constexpr PopupType kBoosts[3] = {PopupType::GOLD2X, PopupType::SPEED2X,
                                             PopupType::ANT_FORCE};
    // The same index selects the boost and goes to FlyAntFly, so reordering kBoosts changes which
    // boost belongs to which index there.
    const int i = gameObject().engine().random().Range(0, 3);
    flyAntBoost = kBoosts[i];
    if (UIController::instance)
        UIController::instance->FlyAntFly(i);
}

void PopupController::GiveBoost() {
    UIController* hud = UIController::instance;
    AdController* ads = AdController::instance;
    if (hud)
        hud->ActivateWaitCanvas();
    if (ads && ads->IsRewardedVideoReady()) {
        // Must be handed over before RandomBoostPopup below, which overwrites flyAntBoost with the
        // next draw.
        ads->currentPopUpType = flyAntBoost;
        ads->ShowRewardedVideo();
    } else if (hud) {
        // Without a ready video no offer starts, so the wait canvas is taken down here. On the
        // other path this method leaves it up.
        hud->DeactivateWaitCanvas();
    }
    // Runs whether or not an offer started, so a boost missed for lack of a video is replaced by a
    // new draw.
    RandomBoostPopup();
}

void PopupController::GiveBoostFromChest(PopupType type, bool isGuidence) {
    AdController* ads = AdController::instance;
    if (!ads)
        return;
    ads->currentPopUpType = type;
    if (isGuidence) {
        // A tutorial chest reports completion directly, so it needs no loaded video. The type was
        // set above because the reward depends on it.
        ads->OnVideoComplete();
        if (UIController::instance)
            UIController::instance->DeactivateWaitCanvas();
    } else {
        ads->ShowRewardedVideo();
    }
}

}  // namespace ac
