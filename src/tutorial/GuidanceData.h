#pragma once

#include <string>

#include "platform/SingleInstance.h"

namespace ac {

// Which tutorial steps the player has finished, one saved flag per step; a flag counts as done
// only when it holds 1. It is also where a step is finished: the overlay's button (or the tap
// mechanic, or the tutorial chest) calls the step's Set...Value, which does nothing while the
// step's text is still being typed; otherwise it saves the flag, sends the ants walking again
// (UndoGuidenceChanges) and hides the overlay, after which the tutorial queue moves on.
class GuidanceData : public SingleInstance<GuidanceData, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline GuidanceData*& Instance = instance;

    GuidanceData();

    std::string IsSpeedGuidanceCompletedKey;
    std::string IsWorkerGuidanceCompletedKey;
    std::string IsPowerGuidanceCompletedKey;
    std::string IsTapMechanicCompletedKey;
    std::string Isx2GoldGuidanceCompletedKey;
    std::string Isx2SpeedGuidanceCompletedKey;
    std::string IsAntForceGuidanceCompletedKey;
    std::string IsWorldTransitionGuidenceCompletedKey;
    std::string IsOpenWorldGuidenceCompletedKey;

    // The world steps in memory: read from their keys when the component is made, set by their
    // completing operations. The world steps' actions test these.
    bool IsWorldTransitionGuidenceCompleted = false;
    bool IsOpenWorldGuidenceCompleted = false;

    // ---- reads ----
    [[nodiscard]] bool GetSpeedGuidanceValue() const { return IsSet(IsSpeedGuidanceCompletedKey); }
    [[nodiscard]] bool GetWorkerGuidanceValue() const {
        return IsSet(IsWorkerGuidanceCompletedKey);
    }
    [[nodiscard]] bool GetPowerGuidanceValue() const { return IsSet(IsPowerGuidanceCompletedKey); }
    [[nodiscard]] bool GetTapGuidanceValue() const { return IsSet(IsTapMechanicCompletedKey); }
    [[nodiscard]] bool Getx2GoldGuidanceValue() const {
        return IsSet(Isx2GoldGuidanceCompletedKey);
    }
    [[nodiscard]] bool Getx2SpeedGuidanceValue() const {
        return IsSet(Isx2SpeedGuidanceCompletedKey);
    }
    [[nodiscard]] bool GetAntForceGuidanceValue() const {
        return IsSet(IsAntForceGuidanceCompletedKey);
    }
    // The key holding 1 also sets the flag in memory.
    bool GetWorldTransitionGuidanceValue();
    bool GetOpenWorldGuidanceValue();

    // ---- writes of the property form: the given integer is saved as it is ----
    void SetFlag(const std::string& key, int value);

    // ---- completing operations ----
    void SetSpeedGuidanceValue();
    void SetWorkerGuidanceValue();
    void SetPowerGuidanceValue();
    // The tap mechanic's 20th tap (and every later tap while the step is open).
    void SetTapGuidanceValue();
    void Setx2GoldGuidanceValue();
    void Setx2SpeedGuidanceValue();
    void SetAntForceGuidanceValue();
    void SetWorldTransitionGuidanceValue();
    void SetOpenWorldGuidanceValue();

    // Shows the HUD's bottom area again and sends every ant of the roster walking.
    void UndoGuidenceChanges();

    void Awake() override;

private:
    [[nodiscard]] bool IsSet(const std::string& key) const;
    // False while a tutorial text is being typed: the step stays open.
    [[nodiscard]] bool TextDone() const;
    // Saves the key and, if typing is done, returns true so that the caller goes on.
    bool Complete(const std::string& key);
    void CompleteButtonStep(const std::string& key);
    void CompleteChestStep(const std::string& key);
    // The analytics report of a finished world screen.
    void TrackWorldStep(bool openWorld);
};

}  // namespace ac
