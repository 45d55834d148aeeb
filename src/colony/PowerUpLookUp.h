#pragma once

#include "platform/Component.h"

namespace ac {

// Keeps an effect upright (turned -90 degrees about x in the world) while the object it hangs on
// turns.
class PowerUpLookUp : public Component {
public:
    void Update() override;
};

}  // namespace ac
