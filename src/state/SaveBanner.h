#pragma once

#include <string>

#include "platform/SingleInstance.h"

namespace ac {

class GameObject;
class Label;

// A banner across the top of the window that tells the player about the save. GameScene::Build
// hands it what opening the store found and what SaveGuard mended (shown for a few seconds); every
// frame it asks the store whether saving keeps failing, and while it does the banner stays up with
// the reason. The game goes on playing and the store goes on trying meanwhile.
class SaveBanner : public SingleInstance<SaveBanner, InstanceRule::LatestWins> {
public:
    static constexpr float kNoticeSeconds = 8.f;

    GameObject* panel = nullptr;
    Label* text = nullptr;

    // Shows a line for kNoticeSeconds (after any shown before) and writes it to stderr.
    void Notify(const std::string& line);

    [[nodiscard]] bool showing() const;
    [[nodiscard]] const std::string& shownText() const;

    void Update() override;

private:
    void Show(const std::string& line);

    std::string notice_;
    float noticeLeft_ = 0.f;
};

}  // namespace ac
