#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/ButtonType.h"
#include "platform/PrefStore.h"
#include "platform/Prefab.h"
#include "platform/RectTransform.h"
#include "platform/Routine.h"
#include "platform/SingleInstance.h"

namespace ac {

class Animator;
class Button;
class GameObject;
class Image;
class Label;
class ParticleSystem;
class Slider;
class World;

// The heads-up display of the game scene: the four upgrade buttons with their prices, the ant
// and trap counters, the level bar with the bookkeeping of finished foods and worlds, the world
// panel, and the start-up of the current world (ground colours, decorations, level bar, world
// entries).
//
// Flow: Start reads the current world and runs WorldStartRoutine (ground through GameController,
// DecorationActivation, InitLevelProgress, World::SetAsOpen on every entry that is not locked).
// It must start before the colony controller, which loads the food of that world. The gold
// account calls ControlButtonInteractable and CheckWorldButtons on every change of the gold.
// The HUD's WorldButton, the level-end popup and popups opening call ToggleWorldPanel; the
// panel's entries call LoadWorld, which stores the world and reloads the game scene behind the
// TransitionController's cover.
class UIController : public SingleInstance<UIController, InstanceRule::LatestWins> {
public:
    // Latest wins.

    // ---- upgrade buttons ----
    // Each button's first child is shown only while the button can be bought.
    Button* SpeedButton = nullptr;
    Button* WorkerButton = nullptr;
    Button* StregthButton = nullptr;
    Button* TrapButton = nullptr;
    // Animation controllers with the states "Normal" and "Disabled" and the trigger "Pressed".
    Animator* AnimSpeedButton = nullptr;
    Animator* AnimWorkerButton = nullptr;
    Animator* AnimStregthButton = nullptr;
    Animator* AnimTrapButton = nullptr;
    Image* ImageSpeedButton = nullptr;
    Image* ImageWorkerButton = nullptr;
    Image* ImageStregthButton = nullptr;
    Image* ImageTrapButton = nullptr;
    std::string ActiveButtonSprite = "button_active";
    std::string PassiveButtonSprite = "button_passive";
    // The price of the next purchase of each kind, which is also what a purchase charges; 0 until
    // the colony has priced the buttons.
    double speedCost = 0.0;
    double workerCost = 0.0;
    double strengthCost = 0.0;
    double trapCost = 0.0;
    Label* SpeedButtonGoldText = nullptr;
    Label* WorkerButtonGoldText = nullptr;
    Label* StregthButtonGoldText = nullptr;
    Label* TrapButtonGoldText = nullptr;
    Label* AntCountText = nullptr;
    Label* TrapCountText = nullptr;

    // The current world, read from the store on the first frame.
    int worldId = 0;

    // ---- level progress ----
    std::vector<World*> worlds;  // the five entries, in id order
    GameObject* levelProgress = nullptr;
    Slider* levelProgressSlider = nullptr;
    GameObject* levelDoneImage = nullptr;
    Image* levelImage = nullptr;
    std::vector<std::string> levelIcons;  // one sprite per world

    // ---- world start-up and other HUD objects ----
    GameObject* worldPanel = nullptr;  // slides between x = 0 (open) and off screen to the left
    bool isWorldPanelOpen = false;
    bool isWorldPanelMoving = false;
    // Seconds the panel takes to slide in or out.
    static constexpr float kWorldPanelSlideSeconds = 0.2f;
    Button* worldPanelCloseButton = nullptr;  // the panel's own close button
    GameObject* WorldButton = nullptr;
    GameObject* ClickerButton = nullptr;   // the tap button
    GameObject* UseTrapButton = nullptr;   // shown while the ant eater visits
    std::vector<GameObject*> Decorations;  // one per world

    // ---- HUD extras ----
    // The floating gold text (state "goldGainUp") and the burst beside the gold counter.
    Label* goldGainAnimateText = nullptr;
    Animator* goldGainAnimateTextAnim = nullptr;
    ParticleSystem* goldParticleForTop = nullptr;
    // One burst per upgrade button in the order of PlayGoldParticle: SPEED, STRENGTH, WORKER,
    // TRAP.
    std::vector<ParticleSystem*> goldParticleForButton;
    RoutineHandle shakePassiveButtonRoutine;
    // The flying ant: its object, the icon it carries, the icons by boost (0 x2 gold, 1 x2
    // speed, 2 ant force), its waypoints on the canvas (0 is the start) and its flight.
    GameObject* flyAntRect = nullptr;
    Image* flyAntBoostImage = nullptr;
    std::vector<std::string> flyAntBoostIcons;
    std::vector<Vec2> flyAntPoints;
    RoutineHandle flyAntRoutine;
    // The overlay that blocks input while a reward is processed, and its watchdog.
    GameObject* WaitCanvas = nullptr;
    // The lost-ant marker the ant eater leaves per eaten ant, and where the markers go.
    PrefabRef ReduceAntImage;
    GameObject* ReduceAntImageParent = nullptr;
    RoutineHandle waitCanvasDeactivateRoutine;

    void Start() override;

    // ---- upgrade buttons ----
    // Recomputes one button's price and label, then settles all buttons.
    void CalculateButtonCost(int buttonType);
    void CalculateButtonCost(ButtonType buttonType) {
        CalculateButtonCost(static_cast<int>(buttonType));
    }
    // Decides for each button whether it is at its maximum, blocked or available.
    void ControlButtonInteractable();
    // Charges the stored price of that kind (nothing for an unknown kind).
    void ReduceGold(int buttonType);
    void SetAntText();
    void SetTrapText();
    void DisableButtonAnim(Animator* animButton);
    // The press of an upgrade button: when the upgrade can be bought at this moment, charges the
    // shown price, raises the level through the colony and prices the next purchase. Returns
    // whether it bought.
    bool BuyUpgrade(ButtonType buttonType);

    // ---- level progress ----
    void InitLevelProgress();
    // One food of the current world is finished.
    void UpLevelProgress(bool openPopUp);
    void CheckLevelProgress(bool initPopup, bool openPopUp);

    // ---- worlds ----
    // The first-frame step continues here: buttons, ground, decorations, level bar, world list.
    Routine WorldStartRoutine();
    [[nodiscard]] World* GetActiveWorld() const;
    void CheckWorldButtons();
    void ShowOneGlobe();
    void DecorationActivation();
    [[nodiscard]] bool IsWorldPanelOpen() const { return isWorldPanelOpen; }
    [[nodiscard]] bool IsWorldPanelMoving() const { return isWorldPanelMoving; }
    // True while a world lesson's overlay shows (the tutorial's isWorldGuidenceActive): opening
    // the panel then leaves the game running, as the lesson needs its overlays to move.
    [[nodiscard]] bool IsWorldPanelGuidanceRunning() const;
    // Slides the panel in or out, unless it is sliding already. While it is open the game stands
    // still (time scale and volume 0), unless a world-panel lesson runs.
    void ToggleWorldPanel();
    // Moves the player to world `id` when it is owned and not the current one: stores it as the
    // last loaded world, stamps "quit_time" and reloads the game scene behind the cover.
    void LoadWorld(int id);

    // ---- HUD extras ----
    // Shows `s` rising from the gold counter with a burst of gold.
    void ShowGoldGainAnimateText(const std::string& s);
    // Bursts gold on upgrade button i and presses it: 0 SPEED, 1 STRENGTH, 2 WORKER, 3 TRAP.
    void PlayGoldParticle(int i);
    // Shakes the button on `go` when it cannot be pressed; a tap during a shake is ignored.
    void CheckButtonClickPassive(GameObject* go);
    // Sends the flying ant off again from its start, carrying the icon of boost `boostId`.
    void FlyAntFly(int boostId);
    // Has the popup controller draw the flying ant's next boost, which sends it off.
    void TriggerFlyRoutine();
    // The wait overlay; it hides itself after kWaitCanvasSeconds at the latest.
    void ActivateWaitCanvas();
    void DeactivateWaitCanvas();
    // Hides `go` after kHideDelaySeconds.
    void WaitAndDisableObjectTrigger(GameObject* go);

    static constexpr float kShakeDistance = 10.f;
    static constexpr float kFlyAntSpeed = 100.f;  // canvas units a second
    static constexpr float kFlyAntWaypointPause = 0.11f;
    static constexpr float kWaitCanvasSeconds = 12.f;
    static constexpr float kHideDelaySeconds = 3.f;
    // Seconds the flying ant waits at its start: [min, max) whole seconds.
    static int FlyAntWaitMin(int world) { return world == 1 ? 40 : 60; }
    static int FlyAntWaitMax(int world) { return FlyAntWaitMin(world) + 20; }

private:
    enum class UpgradeState { Maximum, Blocked, Available };
    [[nodiscard]] double CostOf(ButtonType type) const;
    [[nodiscard]] int PricedLevel(ButtonType type) const;
    [[nodiscard]] bool AtMaximum(ButtonType type) const;
    [[nodiscard]] UpgradeState StateOf(ButtonType type, double gold) const;
    [[nodiscard]] double PriceOf(ButtonType type, int level) const;
    void WritePriceLabel(Label* label, double price) const;
    void SettleUpgrade(ButtonType type, double gold);
    void SetFirstChildActive(Button* button, bool active);
    [[nodiscard]] double Gold() const;
    [[nodiscard]] int StoredInt(std::string_view key, int defaultValue) const;
    [[nodiscard]] int StoredWorldInt(std::string_view prefix, int world, int defaultValue) const;
    void SetStoredWorldInt(std::string_view prefix, int world, int value);
    void ShowLevelDone();
    void ShowLevelBar(int eaten, bool congratulate, bool openPopUp);
    void FinishWorld();
    void ShowFinishedWorld(bool congratulate);
    Routine SlideWorldPanel();
    [[nodiscard]] float WorldPanelClosedX() const;
    Routine ShakePassiveButton(GameObject* go);
    Routine FlyAntRoutine();
    Routine WaitCanvasWatchdog();
    Routine WaitAndDisableObject(GameObject* go);
    void OpenCongrats(bool isChangeWorld);

    // Where the store keeps the gold, read at every settle of the buttons.
    mutable PrefReadNote goldNote_;
};

}  // namespace ac
