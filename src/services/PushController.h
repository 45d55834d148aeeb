#pragma once

#include <string>

#include "platform/Component.h"

namespace ac {

// Starts the push service with the configured application identifier and asks the player for
// notification permission; the answer is only written to the debug log (local notifications
// are scheduled either way). Persistent: the first one lives across scene loads, a later copy
// removes itself.
class PushController : public Component {
public:
    static inline PushController* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void HandleNotificationOpened(const std::string& notificationId);
    void PushPromptResponse(bool accepted);

private:
    bool duplicate_ = false;
};

}  // namespace ac
