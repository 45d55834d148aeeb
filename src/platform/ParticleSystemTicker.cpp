#include "platform/ParticleSystemTicker.h"

#include "platform/Engine.h"
#include "platform/ParticleSystem.h"

namespace ac {

ParticleSystemTicker::ParticleSystemTicker(Engine& engine) : engine_(engine) {
    effects_.reserve(256);
}

ParticleSystemTicker::~ParticleSystemTicker() {
    for (ParticleSystem* p : effects_) {
        if (p)
            p->ticker_ = nullptr;
    }
}

void ParticleSystemTicker::Register(ParticleSystem& effect) {
    if (effect.ticker_ == this)
        return;
    effect.ticker_ = this;
    effect.tickerIndex_ = effects_.size();
    effects_.push_back(&effect);
}

void ParticleSystemTicker::Unregister(ParticleSystem& effect) {
    if (effect.ticker_ != this)
        return;
    // Leaving only clears the slot: the list may be in the middle of a pass.
    effects_[effect.tickerIndex_] = nullptr;
    effect.ticker_ = nullptr;
    ++vacant_;
}

size_t ParticleSystemTicker::registeredCount() const {
    return effects_.size() - vacant_;
}

void ParticleSystemTicker::Compact() {
    size_t kept = 0;
    for (ParticleSystem* p : effects_) {
        if (!p)
            continue;
        p->tickerIndex_ = kept;
        effects_[kept++] = p;
    }
    effects_.resize(kept);
    vacant_ = 0;
}

void ParticleSystemTicker::OnAnimatePhase() {
    if (vacant_ > 0)
        Compact();
    const FrameClock& clock = engine_.clock();
    const size_t count = effects_.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem* p = effects_[i];
        if (!p || !p->life()->alive || !p->isActiveAndEnabled())
            continue;
        p->Tick(p->useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    }
}

}  // namespace ac
