#pragma once

#include "platform/Component.h"

namespace ac {

class ParticleSystem;

// Removes a one-shot effect once it has finished: its parent's object when isParent is set, else
// its own. An effect that loops for ever is never removed.
class ParticleAutoDestroy : public Component {
public:
    bool isParent = true;
    ParticleSystem* ps = nullptr;  // found on the same object on the first frame

    void Start() override;
    void Update() override;
};

}  // namespace ac
