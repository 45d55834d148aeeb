/*
 * Runs one tappable chest in a loop: rest, wait, take a reward, move in, stand, and go back to
 * rest. ResetRoutine covers the part up to the move, and the arrival call to StartChestTimer
 * begins a second routine for the stay. currentBoost carries the reward from StartMove to the tap,
 * and ResetChest uses it to free the matching entry in the list shared through ChestController.
 * The collider decides when taps count: it goes on at arrival and off again in RepositionChest.
 */
#include "hazards/Chest.h"

#include <string>

#include "colony/TargetController.h"
#include "economy/Converter.h"
#include "economy/UIController.h"
#include "hazards/ChestController.h"
#include "hazards/ChestLessons.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Renderer.h"
#include "platform/UIWidgets.h"
#include "popups/AdController.h"
#include "popups/PopupController.h"

namespace ac {

namespace {

// Without a TargetController the ant eater counts as absent, so a chest does not wait for it.
bool AntEaterPresent() {
    const TargetController* tc = TargetController::instance;
    return tc && tc->AntEater && tc->AntEater->activeSelf();
}

// Without an AdController no offer is ever ready, so a regular chest keeps waiting.
bool OfferReady() {
    return AdController::instance && AdController::instance->IsRewardedVideoReady();
}

}  // namespace

void Chest::Awake() {
    // Only a first reading: startPosKnown_ stays false, so Start or InitChest reads the position
    // again.
    startPos = transform().position();
}

void Chest::Start() {
    // Skipped when InitChest has already fixed the position, since the chest may have left its
    // resting place by now.
    if (!startPosKnown_)
        startPos = transform().position();
    startPosKnown_ = true;
}

void Chest::InitChest(int typeID, bool showSlider) {
    // A lesson chest may be started before this chest's first frame: its resting place is where
    // it stands now.
    if (!startPosKnown_) {
        startPos = transform().position();
        startPosKnown_ = true;
    }
    isShowSlider = showSlider;
    if (timerProgress)
        timerProgress->gameObject().SetActive(showSlider);
    // The handle is kept so that ResetChest can stop this routine before it starts the next one.
    ResetRoutine = StartRoutine(ResetChestRoutine(typeID));
}

Routine Chest::ResetChestRoutine(int typeID) {
    // Comes before any waiting, so the chest rests at its start with the collider off for the
    // whole wait.
    RepositionChest();
    if (typeID == -1) {
        const bool left = chestType == ChestType::LEFT;
        const float wait = gameObject().engine().random().Range(
            left ? kLeftWaitMin : kRightWaitMin, left ? kLeftWaitMax : kRightWaitMax);
        co_await Seconds(wait);
        co_await Until([] { return OfferReady(); });
    }
    // Applies to lesson chests too. The offer is not checked again afterwards, even if the ant
    // eater holds the chest up for long.
    co_await Until([] { return !AntEaterPresent(); });
    StartMove(typeID);
}

void Chest::StartMove(int typeID) {
    ChestController* controller = ChestController::Instance;
    // A drawn reward is entered in currentUsingRewards by GetRandomReward; a reward given by
    // typeID is not. Without a controller a draw leaves the previous currentBoost in place.
    if (typeID == -1) {
        if (controller)
            currentBoost = controller->GetRandomReward(*this, chestType == ChestType::RIGHT);
    } else {
        currentBoost = static_cast<PopupType>(typeID);
        if (controller) {
            const int index = controller->RewardIndex(currentBoost);
            // Any other index, including the -1 for a reward not in the list, leaves the look of
            // the chest unchanged.
            if (index >= 0 && index <= 2)
                ClearAllMaterials(index);
        }
    }
    // Has to follow the choice above, because the text is picked by currentBoost.
    WriteRewardText();
    if (animator)
        animator->Play(chestType == ChestType::RIGHT ? "ChestAnimRight" : "ChestAnimLeft");
}

void Chest::WriteRewardText() {
    if (!mainText)
        return;
    switch (currentBoost) {
        case PopupType::GOLD2X:
            mainText->text = "x2 Gold";
            break;
        case PopupType::SPEED2X:
            mainText->text = "x2 Speed";
            break;
        case PopupType::ANT_FORCE:
            mainText->text = "Ant Force";
            break;
        case PopupType::VIP: {
            // The amount as it stands now; the tap grants the amount of its own moment.
            const double worker = UIController::instance ? UIController::instance->workerCost : 0.0;
            // Three times the current worker cost: a cost of 12.5 gives 37.5. Without a
            // UIController the amount is 0.
            mainText->text = Converter::NumberTextFormatter(3.0 * worker, "F2") + " <sprite=0>";
            break;
        }
        default:
            break;
    }
}

void Chest::StartChestTimer() {
    // The chest has arrived, so its carriers stop; RepositionChest sets them moving again.
    SetCarriersMoving(false);
    StartRoutine(StartChestTimerRoutine());
}

Routine Chest::StartChestTimerRoutine() {
    timeLeft_ = kStaySeconds;
    // From here on the chest can be tapped; until now TapLandsOnThisChest refused because the
    // collider was off.
    if (col)
        col->SetEnabled(true);
    if (currentBoost != PopupType::VIP)
        ChestLessons::QueueIfNotDone(currentBoost);
    if (isShowSlider) {
        // A frame of the countdown is taken in the wait's condition, without resuming the routine.
        co_await StepEachFrame([this] {
            if (!(timeLeft_ > 0.f))
                return false;
            // While a popup is open the condition still returns true, so the stay goes on without
            // losing time.
            if (!PopupController::IsAnyOpen()) {
                if (timerProgress)
                    timerProgress->SetValue(timeLeft_);
                timeLeft_ -= Time::deltaTime();
            }
            return true;
        });
        // The last frame can overshoot: 0.01 seconds left minus a frame of 0.016 gives -0.006.
        // Setting 0 keeps timeLeft from returning a negative value.
        timeLeft_ = 0.f;
    }
    // A left lesson chest stays until it is tapped.
    if (chestType == ChestType::RIGHT || isShowSlider)
        ResetChest();
}

void Chest::ResetChest() {
    // Stops the earlier wait-and-move routine, if it is still running, so that it cannot move the
    // chest alongside the new one.
    StopRoutine(ResetRoutine);
    if (ChestController* controller = ChestController::Instance) {
        auto& using_ = controller->currentUsingRewards;
        for (auto it = using_.begin(); it != using_.end(); ++it) {
            // Only the first match is erased, so an equal entry recorded for another chest stays
            // in the list.
            if (*it == currentBoost) {
                using_.erase(it);
                break;
            }
        }
    }
    // Started after the search above, because StartMove will overwrite the currentBoost the search
    // needs. The -1 makes the next round a drawn one, even after a lesson reward.
    ResetRoutine = StartRoutine(ResetChestRoutine(-1));
}

void Chest::RepositionChest() {
    if (col)
        col->SetEnabled(false);
    if (animator)
        animator->Play("Default");
    transform().SetPosition(startPos);
    SetCarriersMoving(true);
}

void Chest::SetCarriersMoving(bool moving) {
    for (Animator* a : antAnims) {
        if (a)
            a->SetEnabled(moving);
    }
}

void Chest::ClearAllMaterials(int ind) {
    const ChestController* controller = ChestController::Instance;
    // The contents cover one object per usable reward; without a controller four are assumed.
    // Those other than ind are hidden, so the previous reward's object does not stay visible.
    const int n = controller ? static_cast<int>(controller->usableRewards.size()) : 4;
    for (int i = 0; i < n; ++i) {
        if (i == ind)
            ChestSetActive(ind);
        else
            ChestSetDeactive(i);
    }
}

void Chest::ChestSetActive(int i) {
    const ChestController* controller = ChestController::Instance;
    // The body material and the contents have separate range checks, so a missing material does
    // not keep the contents from showing.
    if (controller && i >= 0 && i < static_cast<int>(controller->chestMainMaterials.size())) {
        for (Renderer* r : chestMainRenderers) {
            if (r)
                r->materials = {controller->chestMainMaterials[size_t(i)]};
        }
    }
    if (i >= 0 && i < static_cast<int>(chestInsideObjects.size()) && chestInsideObjects[size_t(i)])
        chestInsideObjects[size_t(i)]->SetActive(true);
}

// Only hides the contents. The body needs no reset, since ChestSetActive replaces its whole
// material list.
void Chest::ChestSetDeactive(int i) {
    if (i >= 0 && i < static_cast<int>(chestInsideObjects.size()) && chestInsideObjects[size_t(i)])
        chestInsideObjects[size_t(i)]->SetActive(false);
}

// ---- taps -------------------------------------------------------------------------------------

void Chest::Update() {
    if (TapLandsOnThisChest() && ChestController::Instance)
        ChestController::Instance->ClickedChest(*this);
}

bool Chest::TapLandsOnThisChest() const {
    // The cheap checks come first, so the ray is cast only on the frame a touch begins and with no
    // popup, world panel or lesson overlay in the way.
    if (!col || !col->enabled() || PopupController::IsAnyOpen())
        return false;
    if (UIController::instance && UIController::instance->IsWorldPanelOpen())
        return false;
    if (ChestLessons::OverlayShowing())
        return false;
    // Only the first touch is looked at, and only as it begins, so holding a finger down does not
    // tap again.
    if (Input::touchCount() < 1 || Input::GetTouch(0).phase != TouchPhase::Began)
        return false;
    if (!Camera::main)
        return false;
    RaycastHit hit;
    const Ray ray = Camera::main->ScreenPointToRay(Input::GetTouch(0).position);
    // The hit must be this chest's own collider, because each chest runs this test for the same
    // touch.
    return Physics::Raycast(ray, hit) && hit.collider == col;
}

}  // namespace ac
