#pragma once

#include "platform/ParticleSystem.h"
#include "platform/TickRegistry.h"

namespace ac {

// Advances every live particle effect in the animator phase of the frame. Effects join when they
// awake and leave when they are destroyed; a frame allocates nothing.
class ParticleSystemTicker : public TickRegistry<ParticleSystemTicker, ParticleSystem> {
public:
    explicit ParticleSystemTicker(Engine& engine) : TickRegistry(engine) {}
};

}  // namespace ac
