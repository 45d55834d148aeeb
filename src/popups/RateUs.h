#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ac {

class GameObject;

// The rating prompt. For now this does the least its callers need: the request to open the
// panel, which shows it once the screen is free, and only after the first world is complete.
// The stars, the store link and the in-app review flow come with the prompt itself.
class RateUs : public Component {
public:
    // Latest wins. Both spellings name the same reference.
    static inline RateUs* Instance = nullptr;
    static inline RateUs*& instance = Instance;

    GameObject* rateUsPanel = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void OpenRateUsPanel();
    Routine WaitAndActivatePanel(float duration);
    void CloseRateUsPanel();
};

}  // namespace ac
