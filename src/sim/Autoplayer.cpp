/*
 * Plays by reading the published controllers and clicking their buttons. On every frame Tick lifts
 * the finger of the last chest tap and, for the greedy policy, runs the tap bursts; on one frame
 * in kReactionFrames it also tries its actions in a fixed order and stops at the first that
 * returns true. True means that the turn is used up, which can be by waiting as well as by a
 * press. Buttons are clicked through Press, while chests are touched through Input.
 */
#include "sim/Autoplayer.h"

#include <vector>

#include "app/TransitionController.h"
#include "colony/TargetController.h"
#include "economy/UIController.h"
#include "economy/World.h"
#include "hazards/Chest.h"
#include "hazards/ChestController.h"
#include "hazards/TextTyper.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/PrefStore.h"
#include "platform/RectTransform.h"
#include "platform/UIWidgets.h"
#include "popups/Popup.h"
#include "popups/PopupController.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"

namespace ac {

namespace {
// Null counts as not pressable, so callers may pass on a button that does not exist.
bool Pressable(const Button* b) {
    return b && b->interactable && b->isActiveAndEnabled();
}

Button* ButtonOn(GameObject* g) {
    return g ? g->GetComponent<Button>() : nullptr;
}
}  // namespace

// out is written only on a match. The texts are those PolicyName returns, so a name can be turned
// into a policy and back.
bool Autoplayer::ParsePolicy(std::string_view text, Policy& out) {
    if (text == "idle") {
        out = Policy::Idle;
        return true;
    }
    if (text == "greedy") {
        out = Policy::Greedy;
        return true;
    }
    if (text == "greedy-plain") {
        out = Policy::GreedyPlain;
        return true;
    }
    return false;
}

const char* Autoplayer::PolicyName(Policy p) {
    switch (p) {
        case Policy::Idle:
            return "idle";
        case Policy::Greedy:
            return "greedy";
        case Policy::GreedyPlain:
            return "greedy-plain";
    }
    return "?";
}

bool Autoplayer::FollowLesson() {
    const GuidanceController* g = GuidanceController::instance;
    if (!g)
        return false;
    // Without a TextTyper the text counts as finished, so a lesson does not wait for it.
    const bool typing = TextTyper::instance && !TextTyper::instance->isCompleted;
    // A chest lesson points at the chest on the field: the chest is what is tapped.
    if (g->ChestGuidanceCanvas && g->ChestGuidanceCanvas->activeInHierarchy()) {
        if (!typing)
            TapChest();
        // True even when no chest was touched, so the lesson holds back the rest of the turn until
        // its text is done and a chest can be tapped.
        return true;
    }
    for (GameObject* overlay : {g->GuidanceCanvas, g->BottomGuidanceCanvas, g->WorldGuidenceCanvas,
                                g->WorldGuidenceCanvas2}) {
        if (!overlay || !overlay->activeInHierarchy())
            continue;
        if (typing)
            return true;
        std::vector<Button*> buttons;
        overlay->GetComponentsInChildren<Button>(buttons);
        // The first button that can be pressed ends the turn, so a lesson moves on by one press at
        // a time.
        for (Button* b : buttons) {
            if (Press(b))
                return true;
        }
        return true;
    }
    return false;
}

// Tests the button itself, so false means that nothing was clicked. presses_ counts every click
// made here, which makes taps and purchases part of it as well.
bool Autoplayer::Press(Button* button) {
    if (!Pressable(button))
        return false;
    button->Click();
    ++presses_;
    return true;
}

bool Autoplayer::AnswerPopup() {
    if (!PopupController::IsAnyOpen())
        return false;
    PopupController* pc = PopupController::instance;
    Popup* popup = pc->GetPopupByType(pc->lastPopup);
    if (!popup)
        return false;
    // The greedy player saves its colony with a trap when it can pay for one.
    if (policy_ != Policy::Idle && Press(popup->trapUseButton))
        return true;
    // Otherwise the plain choice: no rewarded video is watched.
    const double welcome =
        pc->lastPopup == static_cast<int>(PopupType::WELCOME) ? pc->welcomeGold : 0.0;
    // The welcome gold was read before this click, so whatever the click changes does not alter
    // the sum. It is added only when the close button was really pressed.
    if (Press(popup->closeButton)) {
        offlineGold_ += welcome;
        return true;
    }
    // Reached when the close button is missing or cannot be pressed. If collecting fails too,
    // false lets Tick go on with its other actions.
    return Press(popup->collectButton);
}

bool Autoplayer::UseTrap() {
    // Only while the ant eater is on screen: its button may outstay it.
    const TargetController* colony = TargetController::instance;
    UIController* ui = UIController::instance;
    const bool antEaterShown = colony && colony->AntEater && colony->AntEater->activeInHierarchy();
    return antEaterShown && ui && Press(ButtonOn(ui->UseTrapButton));
}

bool Autoplayer::BuyCheapest() {
    UIController* ui = UIController::instance;
    if (!ui)
        return false;
    // A trap is worth one in stock once the trap lesson has shown what it is for.
    const TargetController* colony = TargetController::instance;
    const bool wantTrap =
        colony && colony->TrapCount() == 0 &&
        colony->gameObject().engine().prefs().GetInt(SaveKeys::ComplateGuidanceTrap, 0) == 1;
    // The trap in stock comes first: without one a visit costs ants.
    if (wantTrap && Press(ui->TrapButton)) {
        ++purchases_;
        return true;
    }
    // A trap button that cannot be pressed does not hold the upgrades back: they are compared all
    // the same.
    struct Offer {
        Button* button;
        double cost;
    };
    const Offer offers[] = {{ui->SpeedButton, ui->speedCost},
                            {ui->WorkerButton, ui->workerCost},
                            {ui->StregthButton, ui->strengthCost}};
    const Offer* best = nullptr;
    for (const Offer& o : offers) {
        // Only pressable offers compete, and on a tie the earlier one stays. With speed at 40,
        // worker at 25 and strength at 25 the worker is bought; if its button is disabled,
        // strength is.
        if (Pressable(o.button) && (!best || o.cost < best->cost))
            best = &o;
    }
    if (!best || !Press(best->button))
        return false;
    ++purchases_;
    return true;
}

// Leaves out the interactable flag that Pressable asks for, so it is already true while the button
// is shown but cannot be pressed. That is what makes Tick hold back its purchases and let the gold
// grow.
bool Autoplayer::NextWorldBuyable() const {
    const UIController* ui = UIController::instance;
    if (!ui)
        return false;
    const size_t next = static_cast<size_t>(ui->worldId) + 1;
    const World* world = next < ui->worlds.size() ? ui->worlds[next] : nullptr;
    return world && world->worldBuyButton && world->worldBuyButton->isActiveAndEnabled();
}

bool Autoplayer::MoveOnToNextWorld() {
    UIController* ui = UIController::instance;
    // While the panel moves, true spends the turn on waiting, so no button is pressed on a panel
    // in motion.
    if (!ui || ui->IsWorldPanelMoving())
        return ui != nullptr;
    const size_t next = static_cast<size_t>(ui->worldId) + 1;
    World* world = next < ui->worlds.size() ? ui->worlds[next] : nullptr;
    Button* buy = world ? world->worldBuyButton : nullptr;
    if (ui->IsWorldPanelOpen()) {
        if (Press(buy)) {
            ++worldsBought_;
            return true;
        }
        return Press(ui->worldPanelCloseButton);
    }
    // Opening the panel and buying take separate turns: this press opens it, and a later call
    // finds it open and buys. The buy button is tested first, so the panel is not opened for
    // nothing.
    return Pressable(buy) && Press(ButtonOn(ui->WorldButton));
}

void Autoplayer::TapInBursts() {
    // A burst fills the first 25 * 12 = 300 frames of each 1800 and taps at places 0, 12, 24 and
    // so on to 288, which makes 25 taps. The first burst has 24, because Tick counts from frame 1.
    const long long inPeriod = frame_ % kBurstPeriodFrames;
    if (inPeriod >= static_cast<long long>(kBurstTaps) * kFramesBetweenTaps ||
        inPeriod % kFramesBetweenTaps != 0)
        return;
    UIController* ui = UIController::instance;
    if (!ui || PopupController::IsAnyOpen())
        return;
    if (Press(ButtonOn(ui->ClickerButton)))
        ++taps_;
}

bool Autoplayer::TapChest() {
    const ChestController* chests = ChestController::Instance;
    if (!chests || !Camera::main || PopupController::IsAnyOpen())
        return false;
    for (const Chest* chest : chests->chests) {
        // A chest whose collider is off is passed over; the first one left gets the touch.
        if (!chest || !chest->col || !chest->col->enabled())
            continue;
        // The touch goes to the middle of the collider, projected to the screen, since Input takes
        // screen positions.
        const Vec3 at = chest->transform().position() + chest->col->center;
        const Vec3 screen = Camera::main->WorldToScreenPoint(at);
        Input::BeginTouch(kChestFinger, {screen.x, screen.y});
        fingerDown_ = true;
        ++chestTaps_;
        return true;
    }
    return false;
}

// Tick calls this before any new touch, so the frame after a TapChest sees the finger down and the
// next Tick ends the touch.
void Autoplayer::LiftFinger() {
    if (!fingerDown_)
        return;
    Input::EndTouch(kChestFinger, {0.f, 0.f});
    fingerDown_ = false;
}

bool Autoplayer::CatchFlyAnt() {
    UIController* ui = UIController::instance;
    if (!ui || !ui->flyAntRect || PopupController::IsAnyOpen())
        return false;
    const RectTransform* rect = ui->flyAntRect->GetComponent<RectTransform>();
    // Only while some of it is on the screen.
    const Rect r = rect ? rect->canvasRect() : Rect{};
    // Any overlap counts: at x -50 with width 100 the right edge is at 50, so it is on screen.
    // Without a RectTransform the empty rect gives 0 > 0 and counts as off screen.
    const bool onScreen = r.x + r.width > 0.f && r.x < RectTransform::kCanvasWidth;
    if (!onScreen || !Press(ButtonOn(ui->flyAntRect)))
        return false;
    ++flyAntPresses_;
    return true;
}

void Autoplayer::Tick() {
    ++frame_;
    LiftFinger();
    // Bursts run outside the reaction gate, since their taps are 12 frames apart and the gate
    // opens only every 20. An open popup stops them, a lesson does not.
    if (policy_ == Policy::Greedy)
        TapInBursts();
    if (frame_ % kReactionFrames != 0)
        return;
    // Nothing can be pressed while the screen is covered for a change of world.
    if (TransitionController::Instance && TransitionController::Instance->IsCovering())
        return;
    if (FollowLesson())
        return;
    if (AnswerPopup())
        return;
    UIController* ui = UIController::instance;
    if (policy_ == Policy::Idle) {
        // A panel opened by a popup's choice is closed again, so that the colony goes on.
        if (ui && ui->IsWorldPanelOpen() && !ui->IsWorldPanelMoving())
            Press(ui->worldPanelCloseButton);
        return;
    }
    // From here on the order is the priority: the next world, then a trap against the ant eater,
    // then the boosts, and upgrades last.
    if (MoveOnToNextWorld())
        return;
    if (UseTrap())
        return;
    if (policy_ == Policy::Greedy && CatchFlyAnt())
        return;
    if (policy_ == Policy::Greedy && TapChest())
        return;
    // While the next world's entry is open no upgrade is bought, however cheap. Buying a trap is
    // part of BuyCheapest and waits too.
    if (!NextWorldBuyable())
        BuyCheapest();
}

}  // namespace ac
