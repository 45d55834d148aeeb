#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ac {

// The splash scene's one component: it shows the scene for a fixed time, then opens the loader.
class SplashScreen : public Component {
public:
    static constexpr float kShowSeconds = 2.f;

    void Start() override;
    Routine WaitAndOpenLoader();
};

}  // namespace ac
