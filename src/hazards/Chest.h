#pragma once

#include <vector>

#include "hazards/ChestType.h"
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/Vec3.h"
#include "popups/PopupType.h"

namespace ac {

class Animator;
class BoxCollider;
class GameObject;
class Label;
class Renderer;
class Slider;

// One chest, carried onto the screen by a few ants. Its cycle: resting (collider off) -> waiting
// (a random time and a ready offer for regular chests; always the ant eater's absence) -> moving
// in (ChestController draws the reward; "ChestAnimLeft"/"ChestAnimRight" plays and calls
// StartChestTimer on arrival) -> standing (collider on; regular chests count 10 seconds down,
// paused while a popup is open) -> tapped (ChestController::ClickedChest) or timed out -> resting.
class Chest : public Component {
public:
    static constexpr float kStaySeconds = 10.f;
    // Random waits of a regular chest before it comes, in seconds.
    static constexpr float kLeftWaitMin = 20.f, kLeftWaitMax = 40.f;
    static constexpr float kRightWaitMin = 30.f, kRightWaitMax = 50.f;

    ChestType chestType = ChestType::LEFT;
    std::vector<Renderer*> chestMainRenderers;    // the body, recoloured per reward
    std::vector<GameObject*> chestInsideObjects;  // contents, one per reward index
    Animator* animator = nullptr;                 // "Default", "ChestAnimLeft", "ChestAnimRight"
    Slider* timerProgress = nullptr;              // seconds left of the stay, 10 down to 0
    BoxCollider* col = nullptr;                   // the tap target, on only while standing
    std::vector<Animator*> antAnims;              // the carriers
    Label* mainText = nullptr;                    // the reward written on the chest
    Vec3 startPos;                                // the resting place, read on the first frame
    PopupType currentBoost = PopupType::GOLD2X;   // the reward carried now
    RoutineHandle ResetRoutine;                   // the wait-and-move routine running
    bool isShowSlider = false;                    // a regular chest: the stay is timed

    void Awake() override;
    void Start() override;
    // Tap detection: a touch that has just begun and whose ray from the main camera hits `col`.
    void Update() override;

    // typeID: a reward (PopupType value) or -1 for a drawn one; showSlider: a timed stay.
    void InitChest(int typeID, bool showSlider);
    Routine ResetChestRoutine(int typeID);
    void StartMove(int typeID);
    // Called by the move animation on arrival.
    void StartChestTimer();
    void ResetChest();
    void RepositionChest();
    void ClearAllMaterials(int ind);
    void ChestSetActive(int i);
    void ChestSetDeactive(int i);

    // The seconds left of the stay; 0 once it has run out or before the first arrival.
    [[nodiscard]] float timeLeft() const { return timeLeft_; }

private:
    Routine StartChestTimerRoutine();
    void SetCarriersMoving(bool moving);
    void WriteRewardText();
    [[nodiscard]] bool TapLandsOnThisChest() const;

    float timeLeft_ = 0.f;
    bool startPosKnown_ = false;
};

}  // namespace ac
