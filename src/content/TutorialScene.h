#pragma once

namespace ac {

class Engine;
class GameObject;
class GuidanceController;
struct GameSceneRefs;

// Drawn above the popups: the trap lesson closes the open popup and the world screens sit over
// the world panel.
inline constexpr int kTutorialCanvasSortingOrder = 60;

// The tutorial's overlays, for the builders that come after.
struct TutorialRefs {
    GuidanceController* guidanceController = nullptr;
    GameObject* canvas = nullptr;
};

// Builds the overlays of the lessons: a dim over the screen, a box whose text is typed, a
// pointing hand, and a copy of the highlighted control drawn above the dim that also does what
// the control does. Needs the HUD (the controls it copies) and the popups (the bottom area).
void BuildTutorial(Engine& engine, GameSceneRefs& refs);

}  // namespace ac
