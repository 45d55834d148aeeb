#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "services/PushService.h"

namespace ac {

class DesktopNotifier;

// The push service of a player's own machine. No push server reaches it, so nothing ever
// arrives through it (a stand-in for a real push service); what it does for real is the
// permission question: asked once on the desktop (a bubble with "Allow" and "Not now"), and the
// player's answer is kept in the data folder (push.json) and given back on every later start
// without asking again. Without a desktop notification service the question is not asked and no
// answer is kept.
class LocalPush : public PushService {
public:
    static constexpr const char* kFileName = "push.json";
    static constexpr int kPromptId = 1;

    LocalPush(std::filesystem::path file, DesktopNotifier* desktop);
    ~LocalPush() override;
    static std::filesystem::path FileIn(const std::filesystem::path& dataFolder) {
        return dataFolder / kFileName;
    }

    void StartInit(const std::string& appId,
                   std::function<void(const std::string& notificationId)> onOpened) override;
    void SetInFocusDisplaying(InFocusDisplay display) override { display_ = display; }
    void PromptForPushNotificationsWithUserResponse(
        std::function<void(bool accepted)> response) override;

    // The kept answer, if the player gave one.
    [[nodiscard]] std::optional<bool> answer() const { return answer_; }
    [[nodiscard]] const std::string& appId() const { return appId_; }
    [[nodiscard]] InFocusDisplay display() const { return display_; }

private:
    void OnAction(int id, const std::string& action);
    void Keep(bool accepted);

    std::filesystem::path file_;
    DesktopNotifier* desktop_;
    std::optional<bool> answer_;
    std::string appId_;
    InFocusDisplay display_ = InFocusDisplay::InAppAlert;
    std::function<void(bool)> response_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ac
