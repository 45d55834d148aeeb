/*
 * Shows and hides the settings panel and flips the global mute. The caption is derived from the
 * listener's mute state, with no copy kept here.
 */
#include "boosts/SettingPanelController.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/UIWidgets.h"

namespace ac {

void SettingPanelController::OpenSettingsPanel() {
    if (settingPanel)
        settingPanel->SetActive(true);
    // Refreshed on each opening, since the mute state may have changed while the panel was closed.
    ShowSoundState();
}

void SettingPanelController::CloseSettingsPanel() {
    if (settingPanel)
        settingPanel->SetActive(false);
}

bool SettingPanelController::IsOpen() const {
    return settingPanel && settingPanel->activeSelf();
}

void SettingPanelController::ToggleSound() {
    AudioListener::SetMuted(!AudioListener::muted());
    ShowSoundState();
}

bool SettingPanelController::SoundOn() const {
    return !AudioListener::muted();
}

void SettingPanelController::ShowSoundState() {
    if (soundText)
        soundText->text = SoundOn() ? "SOUND: ON" : "SOUND: OFF";
}

}  // namespace ac
