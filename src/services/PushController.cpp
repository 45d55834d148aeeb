/*
 * Starts the push service for the one live controller and routes the service's answers back into
 * it. A duplicate returns before it touches the service, so the player is not prompted a second
 * time by a copy.
 */
#include "services/PushController.h"

#include "platform/Debug.h"
#include "services/GameServices.h"
#include "services/PushService.h"
#include "services/ServiceSettings.h"

namespace ac {

void PushController::Start() {
    PushService* push = GameServices::Current().push;
    if (IsDuplicate() || !push)
        return;
    const std::string& appId = ServiceSettings::Current().pushAppId;
    // Each callback captures this and may run after the component has gone; the copied token tells
    // it whether this can still be used.
    const LifeToken life = this->life();
    if (appId.empty()) {
        Debug::Log("Push: no application identifier configured; not started");
    } else {
        push->StartInit(appId, [this, life](const std::string& id) {
            if (life->alive)
                HandleNotificationOpened(id);
        });
    }
    push->SetInFocusDisplaying(InFocusDisplay::Notification);
    push->PromptForPushNotificationsWithUserResponse([this, life](bool accepted) {
        if (life->alive)
            PushPromptResponse(accepted);
    });
}

void PushController::HandleNotificationOpened(const std::string& /*notificationId*/) {}

void PushController::PushPromptResponse(bool accepted) {
    Debug::Log("PushPromptResponse ", accepted ? "accepted" : "refused");
}

}  // namespace ac
