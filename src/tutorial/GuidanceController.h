#pragma once

#include <array>
#include <string>

#include "platform/SingleInstance.h"

namespace ac {

class BoxCollider;
class Button;
class GameObject;
class Label;

// The tutorial's overlays and their texts. Flow:
//  - the queued steps (GuidanceListController's actions) call the Activate... pairs: the canvas,
//    then the step, whose text the typewriter (TextTyper) types letter by letter;
//  - the overlay's own button (bound by the scene) calls the step's completing operation in
//    GuidanceData, which hides the overlay again through the Deactivate... operation;
//  - the trap lesson runs outside the queue: the ant eater's arrival calls TriggerBottomGuidance,
//    its first button GetTrapFree (the free trap), its second TriggerTrapAnimation (spends it).
// While the bottom or the trap overlay shows, isGuidenceActive is set: chests ignore taps and
// the trap popup stays shut.
class GuidanceController : public SingleInstance<GuidanceController, InstanceRule::LatestWins> {
public:
    // Latest wins.

    // Seconds per character of the trap lesson's texts, and of every other lesson's.
    static constexpr float kTrapLetterSeconds = 0.03f;
    static constexpr float kLetterSeconds = 0.02f;

    GuidanceController();

    // ---- bottom steps (0 SPEED, 1 WORKER, 2 STRENGTH, 3 tapping) ----
    GameObject* BottomGuidanceCanvas = nullptr;
    std::array<GameObject*, 4> BottomButtonsParents{};
    std::array<Button*, 4> BottomButtons{};
    std::array<Label*, 4> BottomMessageTexts{};
    std::array<std::string, 4> BottomButtonsMessages;
    // ---- chest steps (0 x2 gold, 1 x2 speed, 2 ant force) ----
    GameObject* ChestGuidanceCanvas = nullptr;
    Label* BottomChestsMessageText = nullptr;
    GameObject* ChestHand = nullptr;
    std::array<std::string, 3> BottomChestssMessages;
    BoxCollider* chestCollider = nullptr;
    // ---- the world tutorial's two screens ----
    GameObject* WorldGuidenceCanvas = nullptr;
    Label* WorldTransitionMessageText = nullptr;
    std::array<std::string, 2> WorldGuidenceMessages;
    GameObject* WorldGuidenceCanvas2 = nullptr;
    Label* WorldTransitionMessageText2 = nullptr;
    // ---- the trap lesson ----
    GameObject* GuidanceBottomButton = nullptr;
    GameObject* GuidanceBottomButton2 = nullptr;
    GameObject* GuidanceTrapButton = nullptr;
    GameObject* GuidanceCanvas = nullptr;
    std::string message1;
    std::string message2;
    Label* Text1 = nullptr;
    Label* Text2 = nullptr;

    bool isGuidenceActive = false;
    bool isWorldGuidenceActive = false;

    // ---- trap lesson ----
    void TriggerBottomGuidance();
    void GetTrapFree();
    void TriggerTrapAnimation();
    void ActivateGuidanceCanvas();
    void DeactivateGuidanceCanvas();

    // ---- queued overlays ----
    void ActivateBottomGuidanceCanvas();
    void DeactivateBottomGuidanceCanvas();
    void ActivateBottomGuidance(int index);
    void ActivateChestGuidanceCanvas();
    void ActivateChestGuidance(int index);
    void DeactivateChestGuidanceCanvas();
    void ActivateWorldGuidanceCanvas();
    void ActivateWorldGuidance();
    void DeactivateWorldGuidanceCanvas();
    void ActivateOpenWorldGuidanceCanvas();
    void ActivateOpenWorldGuidance();
    void DeactivateOpenWorldGuidanceCanvas();
    // World number 1 counts as bought; bound by the scene only.
    void SetWorldBuyValueForGuidence();

    // Hides (false) or shows the HUD's bottom area with the upgrade buttons.
    static void SetBottomAreaActive(bool active);
    // Every ant of the roster plays that animation state ("Default" stands, "ANT-WALK" walks).
    static void PlayOnEveryAnt(const char* state);
    // True while a tutorial text is being typed.
    static bool TextTyping();

private:
    static void Type(const std::string& message, Label* label, float seconds,
                     Button* button = nullptr, BoxCollider* collider = nullptr);
    void CloseWorldPanel();
};

}  // namespace ac
