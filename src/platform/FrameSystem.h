#pragma once

namespace ac {

// A part of the engine that takes its turn in fixed phases of every frame (interface events,
// animators, rendering). Systems are created on first use through Engine::GetSystem.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInputPhase() {}
    virtual void OnAnimatePhase() {}
    virtual void OnRenderPhase() {}
};

}  // namespace ac
