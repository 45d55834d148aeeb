#pragma once

#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class GameObject;

// The rating prompt. For now this does the least its callers need: the request to open the
// panel, which shows it once the screen is free, and only after the first world is complete.
// The stars, the store link and the in-app review flow come with the prompt itself.
class RateUs : public SingleInstance<RateUs, InstanceRule::LatestWins> {
public:
    // Latest wins. `Instance` is another name for `instance`.
    static inline RateUs*& Instance = instance;

    GameObject* rateUsPanel = nullptr;

    void OpenRateUsPanel();
    Routine WaitAndActivatePanel(float duration);
    void CloseRateUsPanel();
};

}  // namespace ac
