/*
 * Polls the particle system that Start looked up, and destroys one object once that system is no
 * longer alive.
 */
#include "colony/ParticleAutoDestroy.h"

#include "platform/Engine.h"
#include "platform/ParticleSystem.h"

namespace ac {

void ParticleAutoDestroy::Start() {
    ps = GetComponent<ParticleSystem>();
}

void ParticleAutoDestroy::Update() {
    if (!ps || ps->IsAlive(true))
        return;
    Transform* parent = transform().parent();
    // An effect without a parent destroys itself even when isParent is set.
    GameObject& target = (isParent && parent) ? parent->gameObject() : gameObject();
    gameObject().engine().Destroy(target);
}

}  // namespace ac
