/*
 * Defines how each kind of queued step opens its overlay and how it tells that it is over. Start
 * hides the bottom area, opens the canvas and then the step's text, and stands the ants still;
 * IsFinished reads the step's flag from GuidanceData. The actions keep no progress of their own,
 * so the queue can ask IsFinished before Start and skip a step that is already done.
 */
#include "tutorial/GuidenceAction.h"

#include "tutorial/GuidanceController.h"
#include "tutorial/GuidanceData.h"

namespace ac {

namespace {
// What every overlay does before it shows: the upgrade strip goes and the ants stand still.
GuidanceController* Begin() {
    // This is a static call made before the controller is looked up, so the area is hidden even
    // when the result is null. Start then skips the overlay but still stands the ants still.
    GuidanceController::SetBottomAreaActive(false);
    return GuidanceController::instance;
}

void StandAnts() {
    GuidanceController::PlayOnEveryAnt("Default");
}

const GuidanceData* Flags() {
    return GuidanceData::Instance;
}
}  // namespace

void BottomSampleGuidanceAction::Start() {
    if (GuidanceController* g = Begin()) {
        g->ActivateBottomGuidanceCanvas();
        g->ActivateBottomGuidance(index);
    }
    StandAnts();
}

bool BottomSampleGuidanceAction::IsFinished() {
    const GuidanceData* f = Flags();
    // Without the flag store no step could ever be marked done, so it counts as finished and the
    // queue moves on.
    if (!f)
        return true;
    switch (index) {
        case 1:
            return f->GetWorkerGuidanceValue();
        case 2:
            return f->GetPowerGuidanceValue();
        case 3:
            return f->GetTapGuidanceValue();
        // Index 0, which is also the base class's initial value, and any index outside 1 to 3 are
        // tied to the speed flag.
        default:
            return f->GetSpeedGuidanceValue();
    }
}

void ChestSampleGuidanceAction::Start() {
    if (GuidanceController* g = Begin()) {
        g->ActivateChestGuidanceCanvas();
        g->ActivateChestGuidance(index);
    }
    StandAnts();
}

bool ChestSampleGuidanceAction::IsFinished() {
    const GuidanceData* f = Flags();
    if (!f)
        return true;
    switch (index) {
        case 0:
            return f->Getx2GoldGuidanceValue();
        case 1:
            return f->Getx2SpeedGuidanceValue();
        case 2:
            return f->GetAntForceGuidanceValue();
        // Callers must pass 0 to 2: with any other index the step would stay current and
        // everything queued behind it would wait.
        default:
            return false;
    }
}

void WorldSampleGuidanceAction::Start() {
    if (GuidanceController* g = Begin()) {
        g->ActivateWorldGuidanceCanvas();
        g->ActivateWorldGuidance();
    }
    StandAnts();
}

bool WorldSampleGuidanceAction::IsFinished() {
    const GuidanceData* f = Flags();
    // Reads the member that GuidanceData loads in Awake and sets on completion, so the polling in
    // each frame needs no lookup of the saved key.
    return !f || f->IsWorldTransitionGuidenceCompleted;
}

void OpenWorldSampleGuidanceAction::Start() {
    if (GuidanceController* g = Begin()) {
        g->ActivateOpenWorldGuidanceCanvas();
        g->ActivateOpenWorldGuidance();
    }
    StandAnts();
}

bool OpenWorldSampleGuidanceAction::IsFinished() {
    const GuidanceData* f = Flags();
    return !f || f->IsOpenWorldGuidenceCompleted;
}

}  // namespace ac
