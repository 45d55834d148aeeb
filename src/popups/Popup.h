#pragma once

#include <functional>
#include <string>

#include "platform/Component.h"
#include "popups/PopupType.h"

namespace ac {

class Button;
class GameObject;
class Label;
class ParticleSystem;

// One popup object: its kind, its buttons and labels. The popup controller wires the buttons
// once (Init) and opens and closes the popup.
class Popup : public Component {
public:
    PopupType popupType = PopupType::CONGRATS;
    // The boost timer the reward dispatch starts for this kind; -1 starts none.
    int triggerTimeId = -1;
    Button* closeButton = nullptr;
    Button* collectButton = nullptr;
    // The plain amount and the amount of the rewarded offer; either may be absent.
    Label* goldTextNormal = nullptr;
    Label* goldTextAd = nullptr;
    // Trap popup only.
    Button* trapUseButton = nullptr;
    Label* trapUseText = nullptr;
    Label* trapInfoText = nullptr;
    // Level-end popup only.
    ParticleSystem* confettiParticle2 = nullptr;
    Label* collectText = nullptr;
    GameObject* collectButtonAdImg = nullptr;

    // Wires the buttons of this popup's kind; `action` takes the popup's rewarded offer. Called
    // once, when the controller starts.
    void Init(const std::function<void()>& action);
    // Trap popup only: writes its texts for `antCount` ants at stake and wires its use button.
    void SetTrapUseButton(int antCount);
    // Trap popup: a trap in stock is used for free; otherwise one can be bought when the gold
    // covers its price.
    void CheckTrapButton();
    void SetGoldTexts(const std::string& normalText, const std::string& adText);
    void PlayConfettiParticle();

private:
    void WireClose();
    void WireCollect(const std::function<void()>& action);
    void UseTrap();
};

}  // namespace ac
