/*
 * Adds each frame's scaled and unscaled time to running sums and keeps a list of the effects that
 * read their clocks from them. Each listed effect stores its own position in the list, so both
 * sides must change together.
 */
#include "platform/ParticleSystemTicker.h"

#include "platform/Engine.h"
#include "platform/ParticleSystem.h"

namespace ac {

ParticleSystemTicker::ParticleSystemTicker(Engine& engine) : engine_(engine) {
    members_.reserve(512);
}

ParticleSystemTicker::~ParticleSystemTicker() {
    // Effects can outlive the ticker during engine teardown: their clocks stop where they are.
    for (ParticleSystem* p : members_) {
        p->Halt();
        p->registry_ = nullptr;
    }
}

void ParticleSystemTicker::Register(ParticleSystem& effect) {
    if (effect.registry_ == this)
        return;
    effect.registry_ = this;
    effect.registryIndex_ = members_.size();
    members_.push_back(&effect);
}

void ParticleSystemTicker::Unregister(ParticleSystem& effect) {
    if (effect.registry_ != this)
        return;
    effect.Halt();
    // The last member fills the freed slot and takes its index, so no search is needed: removing A
    // from A, B, C leaves C, B. If the effect is itself last, it is written over itself and then
    // popped.
    ParticleSystem* last = members_.back();
    members_[effect.registryIndex_] = last;
    last->registryIndex_ = effect.registryIndex_;
    members_.pop_back();
    effect.registry_ = nullptr;
}

void ParticleSystemTicker::OnAnimatePhase() {
    const FrameClock& clock = engine_.clock();
    scaled_ += static_cast<double>(clock.deltaTime);
    unscaled_ += static_cast<double>(clock.unscaledDeltaTime);
    ++passes_;
}

}  // namespace ac
