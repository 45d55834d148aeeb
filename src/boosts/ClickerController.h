#pragma once

#include "platform/SingleInstance.h"
#include "popups/ColonyHalt.h"

namespace ac {

// Stand-in for the tap mechanic until it is built: it holds the tap bonus and reads it as 0
// while a popup or a tutorial step is showing. Taps, the drain and the trails come with the real
// component; nothing raises the bonus yet.
class ClickerController : public SingleInstance<ClickerController, InstanceRule::LatestWins> {
public:
    // Latest wins.
    float clickerAntSpeed = 0.f;

    // The bonus added to every ant's walking distance per frame.
    float ClickerAntSpeed() const { return IsColonyHalted() ? 0.f : clickerAntSpeed; }
};

}  // namespace ac
