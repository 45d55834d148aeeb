#pragma once

#include <functional>
#include <string>

namespace ac {

// How a push notification that arrives while the game is in front is shown.
enum class InFocusDisplay { None, InAppAlert, Notification };

// The outside push-notification service: it is started, told how to show notifications while
// the game is in front, and asks the player once for permission. Answers arrive on the main
// thread.
class PushService {
public:
    virtual ~PushService() = default;

    virtual void StartInit(const std::string& appId,
                           std::function<void(const std::string& notificationId)> onOpened) = 0;
    virtual void SetInFocusDisplaying(InFocusDisplay display) = 0;
    virtual void PromptForPushNotificationsWithUserResponse(
        std::function<void(bool accepted)> response) = 0;
};

}  // namespace ac
