#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/FrameSystem.h"

namespace ac {

class Engine;
class ParticleSystem;

// The clock of every particle effect. An effect's clock runs in the animator phase of the frames
// in which it is active and enabled; rather than step each effect, the ticker sums the frame
// time once a frame and an effect reads its clock as the part of that sum that passed while it
// ran. The sums are of equal frame times (or none while time stands still), so an effect's clock
// comes out exactly as adding its frames one by one would. A frame walks no effect and
// allocates nothing; effects register when they awake and leave when they are destroyed.
class ParticleSystemTicker final : public FrameSystem {
public:
    explicit ParticleSystemTicker(Engine& engine);
    ~ParticleSystemTicker() override;
    ParticleSystemTicker(const ParticleSystemTicker&) = delete;
    ParticleSystemTicker& operator=(const ParticleSystemTicker&) = delete;

    void Register(ParticleSystem& effect);
    void Unregister(ParticleSystem& effect);
    [[nodiscard]] size_t registeredCount() const { return members_.size(); }

    // Frame seconds summed over the animator phases so far, on scaled or unscaled time.
    [[nodiscard]] double elapsed(bool unscaled) const { return unscaled ? unscaled_ : scaled_; }
    // Animator phases so far.
    [[nodiscard]] uint64_t passes() const { return passes_; }

    void OnAnimatePhase() override;

private:
    Engine& engine_;
    std::vector<ParticleSystem*> members_;
    double scaled_ = 0.0;
    double unscaled_ = 0.0;
    uint64_t passes_ = 0;
};

}  // namespace ac
