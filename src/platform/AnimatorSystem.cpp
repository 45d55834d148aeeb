#include "platform/AnimatorSystem.h"

#include "platform/Animator.h"
#include "platform/Engine.h"

namespace ac {

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    animators_.reserve(256);
}

AnimatorSystem::~AnimatorSystem() {
    // Animators can outlive the system during engine teardown; they must not call back.
    for (Animator* a : animators_) {
        if (a)
            a->system_ = nullptr;
    }
}

void AnimatorSystem::Register(Animator& animator) {
    if (animator.system_ == this)
        return;
    animator.system_ = this;
    animator.systemIndex_ = animators_.size();
    animators_.push_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
    if (animator.system_ != this)
        return;
    // Leaving only clears the slot: the list may be in the middle of a pass.
    animators_[animator.systemIndex_] = nullptr;
    animator.system_ = nullptr;
    ++vacant_;
}

size_t AnimatorSystem::registeredCount() const {
    return animators_.size() - vacant_;
}

void AnimatorSystem::Compact() {
    size_t kept = 0;
    for (Animator* a : animators_) {
        if (!a)
            continue;
        a->systemIndex_ = kept;
        animators_[kept++] = a;
    }
    animators_.resize(kept);
    vacant_ = 0;
}

void AnimatorSystem::OnAnimatePhase() {
    if (vacant_ > 0)
        Compact();
    const FrameClock& clock = engine_.clock();
    // Animators that join during the pass (an event instantiating a template) start next frame.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i];
        if (!a || !a->life()->alive || !a->isActiveAndEnabled())
            continue;
        a->Tick(a->useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    }
}

}  // namespace ac
