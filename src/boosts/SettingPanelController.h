#pragma once

#include "platform/SingleInstance.h"

namespace ac {

class GameObject;
class Label;

// The settings panel of the HUD: opened by the gear button, closed by its close button. It
// holds the sound switch and the privacy and terms texts of the consent question.
class SettingPanelController
    : public SingleInstance<SettingPanelController, InstanceRule::LatestWins> {
public:
    GameObject* settingPanel = nullptr;
    Label* ppText = nullptr;     // privacy text; its links are the label's business
    Label* tcText = nullptr;     // terms text
    Label* soundText = nullptr;  // the caption of the sound switch

    void OpenSettingsPanel();
    void CloseSettingsPanel();
    [[nodiscard]] bool IsOpen() const;
    // Switches all sound of the game off or back on, for as long as the app runs.
    void ToggleSound();
    [[nodiscard]] bool SoundOn() const;

private:
    void ShowSoundState();
};

}  // namespace ac
