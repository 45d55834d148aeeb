#pragma once

#include "platform/Component.h"

namespace ac {

// Brings a save from before the tutorial flags existed up to date: a player who already finished
// foods is not taught again what they know. It acts once, when created, and needs the tutorial
// flags' holder (GuidanceData) to be published before it.
class DataControlForOldUsers : public Component {
public:
    void Awake() override;
};

}  // namespace ac
