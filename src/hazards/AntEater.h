#pragma once

#include "platform/Component.h"

namespace ac {

// Stand-in for the ant eater until it is built: no animations, texts, sounds or eating. It keeps
// the colony's side of a visit whole, so that every visit ends and the game goes on:
//  - a trap (from stock, bought, or the free offer) releases the waiting ants and ends the visit;
//  - refusing the trap once every ant waits restarts the whole colony and ends the visit (the
//    real ant eater eats ants first);
//  - until the trap lesson exists to hand out its free trap, a visit in which every ant waits and
//    the player has no way to act ends as that free trap would end it.
class AntEater : public Component {
public:
    // Seconds that every ant waits before the stand-in lets the colony go on by itself.
    static constexpr float kUnattendedVisitSeconds = 3.f;

    void OnEnable() override;
    void Update() override;

    void UseTrapButton();
    void InitAntsWithoutStopRoutine();
    void InitAnts();
    void TriggerEndAnimation(bool reduceTrapCount);
    void TriggerEatAnimation();
    // Ends the visit: the level step a food finished during the visit owes, the use-trap button
    // hidden, the buttons refreshed, the visit schedule restarted with its full period.
    void DeactivateObject();

private:
    float allWaitingFor_ = 0.f;
};

}  // namespace ac
