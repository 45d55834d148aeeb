#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/SingleInstance.h"
#include "platform/UIWidgets.h"

namespace ac {

// Stand-in for the boost timers until they are built: both boosts read as off, and the ant-force
// indicator only shows the troop size it is given. The countdowns, rings and trail switching
// come with the real component.
class BoostController : public SingleInstance<BoostController, InstanceRule::LatestWins> {
public:
    // Latest wins.

    bool goldBoostIsActive = false;
    bool speedBoostIsActive = false;
    GameObject* WorkerBoostIcon = nullptr;  // the ant-force indicator
    Label* WorkerCountText = nullptr;

    // Total length of the running boost in seconds; 0 while it is off.
    float goldBoostTimer = 0.f;
    float speedBoostTimer = 0.f;

    // Stand-in: the two timed boosts switch on for 60 seconds more of game time per win and off
    // again at the end (no ring, no trails); the ant-force indicator (index 2) only shows.
    void TriggerTimer(int index, int workerCount) {
        if (index == 0) {
            Extend(goldBoostIsActive, goldBoostTimer, "GoldBoostEnd");
            return;
        }
        if (index == 1) {
            Extend(speedBoostIsActive, speedBoostTimer, "SpeedBoostEnd");
            return;
        }
        if (index != 2)
            return;
        if (WorkerCountText)
            WorkerCountText->text = "+" + std::to_string(workerCount) + " Ants";
        if (WorkerBoostIcon)
            WorkerBoostIcon->SetActive(true);
    }

private:
    void Extend(bool& active, float& total, const char* endCall) {
        active = true;
        total += 60.f;
        CancelInvoke(endCall);
        Invoke(endCall, total, [&active, &total] {
            active = false;
            total = 0.f;
        });
    }
};

}  // namespace ac
