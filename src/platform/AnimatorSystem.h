#pragma once

#include "platform/Animator.h"
#include "platform/TickRegistry.h"

namespace ac {

// Advances every live animator in the animator phase of the frame, after the routines. Animators
// join when they awake and leave when they are destroyed; a frame allocates nothing.
class AnimatorSystem final : public TickRegistry<AnimatorSystem, Animator> {
public:
    explicit AnimatorSystem(Engine& engine) : TickRegistry(engine) {}

    // Whether animators pose their objects. A headless run that nobody watches (the simulator)
    // turns it off: states, normalised time, triggers and events go on exactly as before, only
    // the keyframed values are not written.
    [[nodiscard]] bool applyPoses() const { return applyPoses_; }
    void SetApplyPoses(bool on) {
        // Resting animators write no poses: they tick again.
        if (on && !applyPoses_)
            WakeAll();
        applyPoses_ = on;
    }

private:
    bool applyPoses_ = true;
};

}  // namespace ac
