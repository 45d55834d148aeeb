/*
 * Announces how many ants are at stake when the roar plays, then either sends the colony back to
 * work or removes some of its ants, depending on the player's answer. reduceAntCount ties the
 * steps together: it is set on arrival, shown in both texts and halved for a catch run. Both
 * outcomes clear the visit state kept in TargetController before they restart the spawning.
 * DeactivateObject closes the visit and sets up the next one.
 */
#include "hazards/AntEater.h"

#include <string>

#include "colony/MoveAnt.h"
#include "colony/TargetController.h"
#include "economy/UIController.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PrefStore.h"
#include "platform/UIWidgets.h"
#include "popups/PopupController.h"
#include "state/AudioController.h"
#include "state/GameData.h"
#include "state/SaveKeys.h"
#include "tutorial/GuidanceController.h"

namespace ac {

namespace {

// A save without this entry reads as 0, so a new player counts as not having had the lesson.
bool TrapLessonDone() {
    return Engine::Current().prefs().GetInt(SaveKeys::ComplateGuidanceTrap, 0) == 1;
}

int RosterSize(const TargetController& tc) {
    return static_cast<int>(tc.AntList.size());
}

}  // namespace

void AntEater::Start() {
    anim = GetComponent<Animator>();
}

// The animator is looked up here as well, so a state can be played before Start has run. Without
// an animator the call does nothing.
void AntEater::Play(const char* state) {
    if (!anim)
        anim = GetComponent<Animator>();
    if (anim)
        anim->Play(state);
}

void AntEater::CloseTrapPopup() {
    if (PopupController::instance)
        PopupController::instance->ClosePopup(PopupType::TRAP);
}

// Each button is checked separately, so a missing one does not keep the other from switching.
void AntEater::ShowTapButtonInsteadOfUseTrap() {
    UIController* ui = UIController::instance;
    if (!ui)
        return;
    if (ui->UseTrapButton)
        ui->UseTrapButton->SetActive(false);
    if (ui->ClickerButton)
        ui->ClickerButton->SetActive(true);
}

// ---- arrival ----------------------------------------------------------------------------------

void AntEater::PlayAntEaterRoarSound() {
    if (AudioController::instance)
        AudioController::instance->PlayAntEaterRoarSound();
    const TargetController* tc = TargetController::instance;
    // Integer division rounds down: 7 ants give 3, and a single ant gives 0. The number is not
    // recomputed when the roster changes later in the visit.
    reduceAntCount = tc ? RosterSize(*tc) / 2 : 0;
    // This has to follow the assignment above, because the text is built from reduceAntCount.
    SetAntEaterWarnText();
}

void AntEater::SetAntEaterWarnText() {
    if (WarnImage)
        WarnImage->SetActive(true);
    if (SmileImage)
        SmileImage->SetActive(false);
    if (AntEaterCanvas)
        AntEaterCanvas->SetActive(true);
    if (AntEaterWarnText) {
        AntEaterWarnText->text = "<size=8>AntEater</size>\nwill eat<color=red> " +
                                 std::to_string(reduceAntCount) + " </color>ants!\nuse trap!";
    }
}

void AntEater::TriggerGuidanceCanvas() {
    if (!TrapLessonDone())
        CloseTrapPopup();
    // The lesson opens only while it is not done.
    if (GuidanceController::instance)
        GuidanceController::instance->TriggerBottomGuidance();
}

// ---- traps ------------------------------------------------------------------------------------

void AntEater::TriggerEndAnimation(bool reduceTrapCount) {
    Play(kTrapState);
    CloseTrapPopup();
    ShowTapButtonInsteadOfUseTrap();
    // When a trap is to be charged, the ants are released by UseTrapButton, reached through
    // ReduceTrapCount. The direct release is for a trap that costs nothing, so one answer does not
    // release the ants by both ways.
    if (reduceTrapCount && TargetController::instance)
        TargetController::instance->ReduceTrapCount(false);  // runs UseTrapButton
    else
        InitAntsWithoutStopRoutine();
    if (AudioController::instance)
        AudioController::instance->PlayTrapSound();
}

// Does not touch the trap count itself; a caller that has to charge a trap does so separately.
void AntEater::UseTrapButton() {
    Play(kTrapState);
    CloseTrapPopup();
    ShowTapButtonInsteadOfUseTrap();
    InitAntsWithoutStopRoutine();
    if (AudioController::instance)
        AudioController::instance->PlayTrapSound();
}

void AntEater::InitAntsWithoutStopRoutine() {
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    // The visit flag and the waiting count are cleared before the spawn is triggered, so the
    // restart does not begin with values from this visit. The false passed below is the one
    // difference from InitAnts, which passes true.
    tc->isAntEaterActive = false;
    tc->waitingAntCount = 0;
    tc->AntSpawnWithDelayTrigger(1.f, false);
}

// ---- eating -----------------------------------------------------------------------------------

void AntEater::TriggerEatAnimation() {
    TargetController* tc = TargetController::instance;
    // A refusal takes effect only with the whole roster waiting. With 6 ants and 5 waiting the
    // popup just closes and nothing is eaten; with 6 waiting the eating starts. The test is "less
    // than" because the waiting count can exceed the roster.
    if (!tc || tc->waitingAntCount < RosterSize(*tc)) {
        // Some ants are still on their way; the popup comes back when the last one is home.
        CloseTrapPopup();
        return;
    }
    SetAntEaterLoseText();
    Play(kEatingState);
    CloseTrapPopup();
    ShowTapButtonInsteadOfUseTrap();
    PlayAntEaterEatSound();
}

// The number shown is the one announced by the roar, not a tally of the ants removed so far.
void AntEater::SetAntEaterLoseText() {
    if (AntEaterCanvas)
        AntEaterCanvas->SetActive(true);
    if (WarnImage)
        WarnImage->SetActive(false);
    if (SmileImage)
        SmileImage->SetActive(true);
    if (AntEaterWarnText) {
        AntEaterWarnText->text = "<size=8>You Lost</size>\n<size=7><color=red>" +
                                 std::to_string(reduceAntCount) + "</color> ants!";
    }
}

void AntEater::CatchAntRandomly() {
    StartRoutine(CatchAntRoutine());
}

Routine AntEater::CatchAntRoutine() {
    // One run takes half of the announced ants, rounded down, but tries for at least one: 6 gives
    // 3, 7 gives 3, and 1 or 0 gives 1.
    const int n = reduceAntCount > 1 ? reduceAntCount / 2 : 1;
    for (int i = 0; i < n; ++i) {
        // Fetched again for each ant, because the routine is suspended between catches and the
        // controller or the roster may have changed meanwhile.
        TargetController* tc = TargetController::instance;
        if (!tc || tc->AntList.empty())
            break;
        // The ant that has served longest, not a random one.
        MoveAnt* ant = tc->AntList.front();
        // The ant leaves the roster before its object is destroyed, so AntList does not keep a
        // pointer to a destroyed ant.
        tc->AntList.erase(tc->AntList.begin());
        // An ant caught on its way (the waiting count can pass the roster) takes no part of the
        // food with it: what it had taken counts as delivered, so the food can still be finished.
        ant->GiveUpTrip();
        gameObject().engine().Destroy(ant->gameObject());
        // The count is set separately from the list, so it has to be lowered by one for each ant
        // erased.
        tc->SetAntCount(tc->AntCount() - 1);
        if (UIController* ui = UIController::instance) {
            if (ui->ReduceAntImage && ui->ReduceAntImageParent) {
                // One marker is created per caught ant. Its scale is then set to one, whatever
                // scale the template or the parent placement gave it.
                GameObject& marker = gameObject().engine().Instantiate(
                    *ui->ReduceAntImage, &ui->ReduceAntImageParent->transform());
                marker.transform().SetLocalScale(Vec3::one());
            }
            ui->SetAntText();
        }
        // The pause also follows the last ant, so a run of 3 lasts about 0.6 seconds before the
        // final text refresh.
        co_await Seconds(kCatchInterval);
    }
    if (UIController::instance)
        UIController::instance->SetAntText();
}

void AntEater::PlayAntEaterEatSound() {
    if (AudioController::instance)
        AudioController::instance->PlayAntEaterEatSound();
}

// The eating side's counterpart of InitAntsWithoutStopRoutine: the same reset, but with true
// passed to the spawn trigger.
void AntEater::InitAnts() {
    TargetController* tc = TargetController::instance;
    if (!tc)
        return;
    tc->isAntEaterActive = false;
    tc->waitingAntCount = 0;
    tc->AntSpawnWithDelayTrigger(1.f, true);
}

// ---- end of the visit -------------------------------------------------------------------------

void AntEater::DeactivateObject() {
    TargetController* tc = TargetController::instance;
    UIController* ui = UIController::instance;
    // The level step held back while the ant eater was here.
    if (tc)
        tc->MakeOwedLevelStep(true);
    if (ui && ui->UseTrapButton)
        ui->UseTrapButton->SetActive(false);
    if (ui)
        ui->ControlButtonInteractable();
    if (tc) {
        // Without GameData the period comes from a default-constructed GameSettings, so the
        // schedule is still restarted.
        const int period = GameData::instance
                               ? GameData::instance->GameSettings()->anteater_Spawn_Duration
                               : GameSettings{}.anteater_Spawn_Duration;
        tc->CancelInvokeAntEater(period);
    }
    if (AntEaterCanvas)
        AntEaterCanvas->SetActive(false);
    // Done last: the object then stays inactive until the next visit activates it again.
    gameObject().SetActive(false);
}

}  // namespace ac
