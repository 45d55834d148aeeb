#pragma once

#include <cstddef>
#include <vector>

#include "platform/FrameSystem.h"

namespace ac {

class Animator;
class Engine;

// Advances every live animator in the animator phase of the frame, after the routines. Animators
// join when they awake and leave when they are destroyed; a frame allocates nothing.
class AnimatorSystem : public FrameSystem {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    void OnAnimatePhase() override;
    size_t registeredCount() const;

    // Whether animators pose their objects. A headless run that nobody watches (the simulator)
    // turns it off: states, normalised time, triggers and events go on exactly as before, only
    // the keyframed values are not written.
    bool applyPoses() const { return applyPoses_; }
    void SetApplyPoses(bool on) { applyPoses_ = on; }

private:
    void Compact();

    Engine& engine_;
    std::vector<Animator*> animators_;  // null where one left since the last compaction
    size_t vacant_ = 0;
    bool applyPoses_ = true;
};

}  // namespace ac
