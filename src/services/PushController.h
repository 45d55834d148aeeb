#pragma once

#include <string>

#include "platform/SingleInstance.h"

namespace ac {

// Starts the push service with the configured application identifier and asks the player for
// notification permission; the answer is only written to the debug log (local notifications
// are scheduled either way). Persistent: the first one lives across scene loads, a later copy
// removes itself.
class PushController : public SingleInstance<PushController, InstanceRule::Persistent> {
public:
    void Start() override;

    void HandleNotificationOpened(const std::string& notificationId);
    void PushPromptResponse(bool accepted);
};

}  // namespace ac
