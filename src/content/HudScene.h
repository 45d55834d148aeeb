#pragma once

#include <vector>

namespace ac {

class BoostController;
class Button;
class ClickerController;
class Engine;
class GameObject;
class GameResources;
class GoldController;
class Label;
class SettingPanelController;
class Slider;
class UIController;
class World;
struct GameSceneRefs;

// The heads-up display of the game scene, for the builders that come after.
struct HudRefs {
    GameObject* canvas = nullptr;
    UIController* uiController = nullptr;
    GoldController* goldController = nullptr;
    GameResources* gameResources = nullptr;
    // The edges of the walking ground; placed at the ground's sides, the colony may move them
    // before the first frame.
    GameObject* leftBound = nullptr;
    GameObject* rightBound = nullptr;

    Label* goldText = nullptr;
    Button* speedButton = nullptr;
    Button* workerButton = nullptr;
    Button* stregthButton = nullptr;
    Button* trapButton = nullptr;
    // The level texts of the three upgrades, written by the colony ("Lv. " and the level).
    Label* speedText = nullptr;
    Label* strengthText = nullptr;
    Label* workerText = nullptr;
    Label* antCountText = nullptr;
    Label* trapCountText = nullptr;
    GameObject* useTrapButton = nullptr;  // hidden until the ant eater has been there a while
    GameObject* clickerButton = nullptr;  // the tap button, hidden until the tap is known
    GameObject* worldButton = nullptr;
    // The strip with the upgrade buttons, which the level-end popup hides.
    GameObject* bottomButtonsArea = nullptr;
    GameObject* levelProgress = nullptr;
    Slider* levelProgressSlider = nullptr;
    GameObject* levelDoneImage = nullptr;
    std::vector<World*> worlds;
    BoostController* boostController = nullptr;
    ClickerController* clickerController = nullptr;
    SettingPanelController* settingPanel = nullptr;
};

void BuildHud(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
