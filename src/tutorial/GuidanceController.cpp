/*
 * Runs the tutorial screens by showing and hiding scene objects and handing messages to the shared
 * TextTyper. The trap lesson is a chain: TriggerBottomGuidance opens it, GetTrapFree hands out the
 * trap, and TriggerTrapAnimation ends it and records it in the store. The bottom, chest and world
 * lessons are split into small canvas and message methods for a caller to run in order. Two flags,
 * isGuidenceActive and isWorldGuidenceActive, tell whether a lesson is on screen. Missing
 * controllers or scene objects make a step skip that part.
 */
#include "tutorial/GuidanceController.h"

#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "economy/UIController.h"
#include "hazards/AntEater.h"
#include "hazards/TextTyper.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceData.h"

namespace ac {

namespace {
// Tolerates null, so a step still runs when one of its scene objects is not set.
void Show(GameObject* object, bool active) {
    if (object)
        object->SetActive(active);
}
}  // namespace

// The order of the messages matters: the steps pick them by index, and each bottom message belongs
// to the button, parent and label at the same position.
GuidanceController::GuidanceController()
    : BottomButtonsMessages{"If you want your colony to gain agility, speed up your ants",
                            "Buy new ants to grow your colony",
                            "Strengthen your colony with ant power",
                            "You can click to support your ants"},
      BottomChestssMessages{"Gold chest allows you to earn 2 times gold",
                            "Blue chest gives you strength to speed up your ants",
                            "Chest of power summons reinforcement ants"},
      WorldGuidenceMessages{"Discover new worlds", "Join new adventures with a new world"},
      message1("Ant Eater eats some of your ants!\nGet first Trap for Free"),
      message2("Use Trap") {}

// ---- helpers shared with the queued steps ----

void GuidanceController::SetBottomAreaActive(bool active) {
    PopupController* popups = PopupController::instance;
    if (popups && popups->bottomButtonsArea)
        popups->bottomButtonsArea->SetActive(active);
}

void GuidanceController::PlayOnEveryAnt(const char* state) {
    if (!TargetController::instance)
        return;
    for (MoveAnt* ant : TargetController::instance->AntList) {
        if (ant && ant->anim)
            ant->anim->Play(state);
    }
}

// False when there is no typer at all, so the trap lesson's buttons are not blocked forever.
bool GuidanceController::TextTyping() {
    return TextTyper::instance && !TextTyper::instance->isCompleted;
}

void GuidanceController::Type(const std::string& message, Label* label, float seconds,
                              Button* button, BoxCollider* collider) {
    if (TextTyper::instance && label)
        TextTyper::instance->TriggerAntEaterText(message, label, seconds, button, collider);
}

void GuidanceController::CloseWorldPanel() {
    UIController* ui = UIController::instance;
    // The panel can only be toggled, so without this test a closed panel would be opened.
    if (ui && ui->isWorldPanelOpen)
        ui->ToggleWorldPanel();
}

// ---- trap lesson ----

void GuidanceController::TriggerBottomGuidance() {
    // Once the lesson has been finished, later calls change nothing.
    if (gameObject().engine().prefs().GetInt(SaveKeys::ComplateGuidanceTrap, 0) != 0)
        return;
    ActivateGuidanceCanvas();
    Show(GuidanceBottomButton, true);
    // The clicker button stays hidden through the lesson; TriggerTrapAnimation decides whether it
    // returns.
    if (UIController::instance)
        Show(UIController::instance->ClickerButton, false);
    Type(message1, Text1, kTrapLetterSeconds);
}

void GuidanceController::GetTrapFree() {
    // Presses are ignored until the message is fully typed, which also stops a quick second press
    // from giving another trap while the next message is being written.
    if (TextTyping())
        return;
    // A gift, not a purchase: the stock grows, the trap level (traps bought, which sets the
    // price of the next) stays.
    if (TargetController* colony = TargetController::instance)
        colony->SetTrapCount(colony->TrapCount() + 1);
    Show(GuidanceTrapButton, true);
    Show(GuidanceBottomButton, false);
    Show(GuidanceBottomButton2, true);
    Type(message2, Text2, kTrapLetterSeconds);
}

void GuidanceController::TriggerTrapAnimation() {
    if (TextTyping())
        return;
    PrefStore& prefs = gameObject().engine().prefs();
    // The lesson counts as done from here on, even if there is no ant eater to send off.
    prefs.SetInt(SaveKeys::ComplateGuidanceTrap, 1);
    if (TargetController::instance) {
        if (AntEater* eater = TargetController::instance->GetAnteater())
            eater->TriggerEndAnimation(true);
    }
    // Tapping counts as known after at least two foods in world 0 (key "ate_food_w0") or when the
    // guidance data says so. With one food eaten and no such value, the clicker button stays
    // hidden.
    const bool tapKnown = prefs.GetInt(std::string(SaveKeys::AteFoodW) + "0", 0) > 1 ||
                          (GuidanceData::Instance && GuidanceData::Instance->GetTapGuidanceValue());
    if (UIController::instance)
        Show(UIController::instance->ClickerButton, tapKnown);
    DeactivateGuidanceCanvas();
}

// Clears the world panel and the last popup away before the canvas appears, and hides the bottom
// area for as long as the lesson lasts. Deactivating brings the bottom area back but does not
// reopen what was closed.
void GuidanceController::ActivateGuidanceCanvas() {
    CloseWorldPanel();
    if (PopupController::instance)
        PopupController::instance->CloseLastPopup();
    Show(GuidanceCanvas, true);
    SetBottomAreaActive(false);
    isGuidenceActive = true;
}

void GuidanceController::DeactivateGuidanceCanvas() {
    SetBottomAreaActive(true);
    isGuidenceActive = false;
    Show(GuidanceCanvas, false);
}

// ---- bottom steps ----

void GuidanceController::ActivateBottomGuidanceCanvas() {
    // Uses the same flag as the trap lesson but leaves the bottom area visible, since this step
    // points at its buttons.
    Show(BottomGuidanceCanvas, true);
    isGuidenceActive = true;
}

void GuidanceController::DeactivateBottomGuidanceCanvas() {
    Show(BottomGuidanceCanvas, false);
    isGuidenceActive = false;
}

void GuidanceController::ActivateBottomGuidance(int index) {
    // Exactly one parent is left showing, or none when the index is out of range. The loop is
    // bounded by the parents alone, so the message, label and button lists must be at least as
    // long.
    for (int i = 0; i < static_cast<int>(BottomButtonsParents.size()); ++i) {
        if (i != index) {
            Show(BottomButtonsParents[i], false);
            continue;
        }
        Show(BottomButtonsParents[i], true);
        Type(BottomButtonsMessages[i], BottomMessageTexts[i], kLetterSeconds, BottomButtons[i]);
    }
}

// ---- chest steps ----

void GuidanceController::ActivateChestGuidanceCanvas() {
    // Unlike the other canvases, this one sets no active flag.
    Show(ChestGuidanceCanvas, true);
}

void GuidanceController::DeactivateChestGuidanceCanvas() {
    if (BottomChestsMessageText)
        Show(&BottomChestsMessageText->gameObject(), false);
    Show(ChestHand, false);
    Show(ChestGuidanceCanvas, false);
}

void GuidanceController::ActivateChestGuidance(int index) {
    if (BottomChestsMessageText)
        Show(&BottomChestsMessageText->gameObject(), true);
    Show(ChestHand, true);
    // An index without a message still shows the hand and the label but types nothing.
    if (!BottomChestsMessageText || index < 0 ||
        index >= static_cast<int>(BottomChestssMessages.size()))
        return;
    // Clears the previous chest's text, as all chests share this label.
    BottomChestsMessageText->text.clear();
    Type(BottomChestssMessages[index], BottomChestsMessageText, kLetterSeconds, nullptr,
         chestCollider);
}

// ---- world tutorial ----

void GuidanceController::ActivateWorldGuidanceCanvas() {
    Show(WorldGuidenceCanvas, true);
    // Stays set through the first screen's closing and is cleared by
    // DeactivateOpenWorldGuidanceCanvas.
    isWorldGuidenceActive = true;
}

void GuidanceController::DeactivateWorldGuidanceCanvas() {
    // The panel stays unpaused until the second screen is done.
    Show(WorldGuidenceCanvas, false);
}

void GuidanceController::ActivateWorldGuidance() {
    if (!WorldTransitionMessageText)
        return;
    WorldTransitionMessageText->text.clear();
    Type(WorldGuidenceMessages[0], WorldTransitionMessageText, kLetterSeconds);
}

void GuidanceController::ActivateOpenWorldGuidanceCanvas() {
    Show(WorldGuidenceCanvas2, true);
    isWorldGuidenceActive = true;
}

void GuidanceController::ActivateOpenWorldGuidance() {
    if (!WorldTransitionMessageText2)
        return;
    WorldTransitionMessageText2->text.clear();
    Type(WorldGuidenceMessages[1], WorldTransitionMessageText2, kLetterSeconds);
}

void GuidanceController::DeactivateOpenWorldGuidanceCanvas() {
    // Hides the first screen too, so ending the lesson leaves neither canvas up whichever was
    // showing.
    Show(WorldGuidenceCanvas, false);
    Show(WorldGuidenceCanvas2, false);
    isWorldGuidenceActive = false;
}

void GuidanceController::SetWorldBuyValueForGuidence() {
    // Marks world index 1, the second world, as bought by writing "is_world_buy_1"; no gold is
    // taken here.
    gameObject().engine().prefs().SetInt(std::string(SaveKeys::IsWorldBuy) + "1", 1);
}

}  // namespace ac
