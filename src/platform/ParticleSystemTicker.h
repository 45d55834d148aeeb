#pragma once

#include <cstddef>
#include <vector>

#include "platform/FrameSystem.h"

namespace ac {

class Engine;
class ParticleSystem;

// Advances every live particle effect in the animator phase of the frame. Effects join when they
// awake and leave when they are destroyed; a frame allocates nothing.
class ParticleSystemTicker : public FrameSystem {
public:
    explicit ParticleSystemTicker(Engine& engine);
    ~ParticleSystemTicker() override;

    void Register(ParticleSystem& effect);
    void Unregister(ParticleSystem& effect);
    void OnAnimatePhase() override;
    size_t registeredCount() const;

private:
    void Compact();

    Engine& engine_;
    std::vector<ParticleSystem*> effects_;  // null where one left since the last compaction
    size_t vacant_ = 0;
};

}  // namespace ac
