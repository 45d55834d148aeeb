#pragma once

#include <string>

#include "platform/SingleInstance.h"

namespace ac {

// Which tutorial steps the player has finished, one saved flag per step; a flag counts as done
// only when it holds 1.
//
// For now this does the least its callers need: the key fields and the reads. The operations
// that finish a step (the Set...Value family and UndoGuidenceChanges) come with the tutorial
// overlays.
class GuidanceData : public SingleInstance<GuidanceData, InstanceRule::LatestWins> {
public:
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

    bool GetSpeedGuidanceValue() const { return IsSet(IsSpeedGuidanceCompletedKey); }
    bool GetWorkerGuidanceValue() const { return IsSet(IsWorkerGuidanceCompletedKey); }
    bool GetPowerGuidanceValue() const { return IsSet(IsPowerGuidanceCompletedKey); }
    bool GetTapGuidanceValue() const { return IsSet(IsTapMechanicCompletedKey); }
    bool Getx2GoldGuidanceValue() const { return IsSet(Isx2GoldGuidanceCompletedKey); }
    bool Getx2SpeedGuidanceValue() const { return IsSet(Isx2SpeedGuidanceCompletedKey); }
    bool GetAntForceGuidanceValue() const { return IsSet(IsAntForceGuidanceCompletedKey); }

    // The player's 20th tap finishes the tap lesson. Stand-in until the tutorial overlays
    // exist: it saves the flag and shows the tap button; the check that the lesson's text has
    // finished typing and the hiding of its overlay come with them.
    void SetTapGuidanceValue();

private:
    bool IsSet(const std::string& key) const;
};

}  // namespace ac
